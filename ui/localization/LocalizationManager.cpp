#include "ui/localization/LocalizationManager.h"

#include <array>
#include <utility>

namespace lm {
namespace {

struct State {
    LocalizationManager::Tables tables;
    std::string defaultLanguage = "en";
    std::string currentLanguage = "en";
};

State& S() {
    static State s;
    return s;
}

// A non-empty text of the key in the language's table.
const std::string* Lookup(const std::string& code, const std::string& key) {
    const auto& tables = S().tables;
    auto table = tables.find(code);
    if (table == tables.end()) return nullptr;
    auto text = table->second.find(key);
    if (text == table->second.end() || text->second.empty()) return nullptr;
    return &text->second;
}

// The codes shared by both enumerations (the device's numbers).
constexpr std::array<std::pair<std::string_view, int>, 10> kCodes = {{
    {"ko", 23}, {"zh", 6}, {"es", 34}, {"it", 21}, {"tr", 37},
    {"ru", 30}, {"fr", 14}, {"de", 15}, {"pt", 28}, {"ja", 22},
}};

// The code of a language number common to both enumerations.
std::string CommonKey(int language) {
    switch (language) {
        case 3:   // Belarusian
        case 30:  // Russian
        case 38:  // Ukrainian
            return "ru";
        case 6:   // Chinese
        case 40:  // ChineseSimplified
        case 41:  // ChineseTraditional
            return "zh";
        case 14: return "fr";
        case 15: return "de";
        case 21: return "it";
        case 22: return "ja";
        case 23: return "ko";
        case 28: return "pt";
        case 34: return "es";
        case 37: return "tr";
        default: return "en";
    }
}

}  // namespace

const std::string& LocalizationManager::DefaultLanguage() { return S().defaultLanguage; }
const std::string& LocalizationManager::CurrentLanguage() { return S().currentLanguage; }

std::string LocalizationManager::TranslateKey(std::string_view keyView, bool emptyIfNotFound) {
    if (keyView.empty()) return {};
    const std::string key(keyView);
    const std::string* text = Lookup(S().currentLanguage, key);
    if (!text) text = Lookup(S().defaultLanguage, key);
    std::string result = text ? *text : key;
    if (emptyIfNotFound && result == key) return {};
    return result;
}

const LocalizationManager::Tables& LocalizationManager::Danvik() { return S().tables; }

void LocalizationManager::SetTable(const std::string& code, Table table) { S().tables[code] = std::move(table); }

std::string LocalizationManager::GetLanguageKey(SystemLanguage language) {
    return CommonKey(static_cast<int>(language));
}

std::string LocalizationManager::GetLanguageKey(std::optional<SystemLanguageKolbrin> language) {
    if (!language) return "en";
    switch (*language) {
        case SystemLanguageKolbrin::Hindi: return "hi";
        case SystemLanguageKolbrin::Malay: return "ms";
        default: return CommonKey(static_cast<int>(*language));
    }
}

SystemLanguage LocalizationManager::GetSystemLanguage(std::string_view code) {
    for (const auto& [c, number] : kCodes)
        if (c == code) return static_cast<SystemLanguage>(number);
    return SystemLanguage::English;
}

SystemLanguageKolbrin LocalizationManager::GetSystemLanguageKolbrin(std::string_view code) {
    for (const auto& [c, number] : kCodes)
        if (c == code) return static_cast<SystemLanguageKolbrin>(number);
    if (code == "ms") return SystemLanguageKolbrin::Malay;
    if (code == "hi") return SystemLanguageKolbrin::Hindi;
    return SystemLanguageKolbrin::English;
}

}  // namespace lm
