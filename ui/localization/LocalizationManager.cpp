/*
 * Keeps the text tables, the current language code and the font configuration in one static State
 * shared by the manager's methods. Initialize and SetLanguage turn an enumeration member into a
 * code, get its table through LoadTable, set up the fonts and then have the texts and images
 * translate themselves. The images read the current language back from here, so the code must be
 * stored before they are told. Initialize has to come first, because it chooses the enumeration
 * that later conversions use and loads the font configuration.
 */
#include "ui/localization/LocalizationManager.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "data/DM.h"
#include "data/provider/ResourcesProvider.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/json/Json.h"
#include "engine/native/DeviceLocale.h"
#include "runtime/CoroutineManager.h"
#include "runtime/extensions/TextFormat.h"
#include "ui/localization/FontsSystem.h"
#include "ui/localization/LocalizationImage.h"
#include "ui/localization/LocalizationText.h"

namespace lm {
namespace {

// Languages are held as codes, the same strings that key the tables. The font configuration is
// null until Initialize finds one.
struct State {
    LocalizationManager::Tables tables;
    std::string defaultLanguage = "en";
    std::string currentLanguage = "en";
    bool loaded = false;
    bool kolbrin = false;
    std::unique_ptr<FontsSystem> fonts;
};

State& S() {
    // Built on first use, so it is ready even for a call made while other static objects are being
    // set up.
    static State s;
    return s;
}

// A non-empty text of the key in the language's table.
const std::string* Lookup(const std::string& code, const std::string& key) {
    const auto& tables = S().tables;
    auto table = tables.find(code);
    if (table == tables.end()) return nullptr;
    auto text = table->second.find(key);
    // An empty text counts as missing, so the caller goes on to the default language. The pointer
    // returned below leads into the table and holds only until that table is replaced.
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
    // Several languages share a table, so the way back loses detail: ChineseSimplified (40)
    // becomes "zh", and GetSystemLanguage turns "zh" into Chinese (6). Font and image lookups by
    // code therefore use the Chinese entry for all three forms.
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

// ISO 639 language codes of the device enumeration's members (with the older
// codes some systems still report).
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 48> kLocaleLanguages = {{
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},  {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},
}};

// The data layer's resource provider, or one of our own before it exists.
ResourcesProvider& Resources() {
    // Asked anew on each call, so the data layer's provider takes over as soon as it exists.
    if (const auto& provider = DM::Resources()) return *provider;
    static ResourcesProvider own;
    return own;
}

// Puts the code into the template: "ru" gives "Localizations/danvik_ru".
std::string TablePath(const std::string& code) { return FormatText(LocalizationManager::PathTemplate, code); }

// Sets the fonts up for the language of the code; whether they are ready.
bool FontsReadyFor(const std::string& code) {
    // The caller must have checked that a configuration is loaded. The code is turned back into a
    // member of the enumeration in use, which also selects the font map that is searched.
    FontsSystem& fonts = *S().fonts;
    if (S().kolbrin)
        fonts.Initialize(LocalizationManager::GetSystemLanguageKolbrin(code));
    else
        fonts.Initialize(LocalizationManager::GetSystemLanguage(code));
    return fonts.IsReady;
}

// Takes its arguments by value, because the routine can still be suspended after SetLanguage has
// returned.
engine::Routine SwitchLanguage(SystemLanguage language, std::optional<SystemLanguageKolbrin> languageKolbrin) {
    // Raised before the table is known to exist, so a listener must not count on
    // OnChangeLanguageEvent following.
    LocalizationManager::OnPreChangeLanguageEvent.Invoke();
    // Once Initialize was given a SystemLanguageKolbrin, language is ignored here: a switch
    // without languageKolbrin goes to "en".
    const std::string code = S().kolbrin ? LocalizationManager::GetLanguageKey(languageKolbrin)
                                         : LocalizationManager::GetLanguageKey(language);
    if (!S().tables.contains(code)) {
        engine::Routine load = LocalizationManager::LoadTable(code);
        co_await load;
    }
    // LoadTable reports failure only by leaving the tables as they were, so they are checked
    // again. Stopping here keeps the old language and its texts.
    if (!S().tables.contains(code)) co_return;
    // The fonts follow the language, so its glyphs are there when its texts are.
    if (S().fonts && !FontsReadyFor(code))
        engine::Log::Warning("[LocalizationManager] no system font for '{}'; its texts may miss glyphs", code);
    // Must precede the translation calls, which would otherwise apply the old language again.
    S().currentLanguage = code;
    LocalizationText::TranslateAll();
    LocalizationImage::TranslateAll();
    LocalizationManager::OnChangeLanguageEvent.Invoke();
}

}  // namespace

const std::string& LocalizationManager::DefaultLanguage() { return S().defaultLanguage; }
// Refers to the state's own string, so a held reference shows later switches; copy it to keep the
// old code.
const std::string& LocalizationManager::CurrentLanguage() { return S().currentLanguage; }
bool LocalizationManager::IsLoaded() { return S().loaded; }
bool LocalizationManager::IsKolbrinSystemLanguageEnum() { return S().kolbrin; }
FontsSystem* LocalizationManager::FontsSystemConfig() { return S().fonts.get(); }

engine::Routine LocalizationManager::Initialize(SystemLanguage language, bool loadDefault,
                                                std::optional<SystemLanguageKolbrin> languageKolbrin) {
    State& s = S();
    // Decided by whether a value was passed, even Unknown, and before the device's language
    // replaces it.
    s.kolbrin = languageKolbrin.has_value();
    if (languageKolbrin) {
        if (*languageKolbrin == SystemLanguageKolbrin::Unknown) languageKolbrin = GetSystemLanguageNative();
        s.currentLanguage = GetLanguageKey(languageKolbrin);
    } else {
        if (language == SystemLanguage::Unknown) language = GetPlatformSystemLanguage();
        s.currentLanguage = GetLanguageKey(language);
    }

    // Clears the old configuration when none loads, so a repeated call does not work with fonts
    // from an earlier one.
    if (auto config = Resources().LoadEngineObject<FontsSystem>(FontsSystem::kResourceName))
        s.fonts = std::make_unique<FontsSystem>(std::move(*config));
    else
        s.fonts.reset();
    // Runs before the tables are chosen, so a language that can't be drawn is not loaded at all.
    // This is stricter than SwitchLanguage, which only warns and still changes the language.
    if (s.fonts && !FontsReadyFor(s.currentLanguage)) {
        engine::Log::Warning("[LocalizationManager] no system font for '{}'; the language is '{}'", s.currentLanguage,
                             s.defaultLanguage);
        s.currentLanguage = s.defaultLanguage;
    }

    // With "ru" current and loadDefault set, the list is "ru", "en"; with "en" current it is just
    // "en", so no table is loaded twice.
    std::vector<std::string> codes{s.currentLanguage};
    if (loadDefault && s.currentLanguage != s.defaultLanguage) codes.push_back(s.defaultLanguage);
    for (const std::string& code : codes) {
        engine::Routine load = LoadTable(code);
        co_await load;
    }

    LocalizationText::TranslateAll();
    // Images follow one frame after the texts, and IsLoaded turns true only after both, so texts
    // can already be translated while it still answers false.
    engine::NextFrame frame;
    co_await frame;
    LocalizationImage::TranslateAll();
    S().loaded = true;
}

void LocalizationManager::SetLanguage(SystemLanguage language, std::optional<SystemLanguageKolbrin> languageKolbrin) {
    // The shared host runs the routine, so the caller has nothing to keep or wait for.
    // CurrentLanguage may still give the old code right after this returns.
    CoroutineManager::StartCoroutineStatic(SwitchLanguage(language, languageKolbrin));
}

// Owns its copy of the code, which is needed again after several suspensions.
engine::Routine LocalizationManager::LoadTable(std::string code) {
    const std::string path = TablePath(code);
    // The outer optional tells whether an answer has come, the inner one whether it holds a text;
    // a missing resource is thus an answer and ends the wait. Shared ownership keeps the slot
    // alive for the callback even if the routine goes first.
    auto arrived = std::make_shared<std::optional<std::optional<std::string>>>();
    Resources().LoadStringAsync(path, [arrived](std::optional<std::string> text) { *arrived = std::move(text); });
    engine::WaitUntil answered{[arrived] { return arrived->has_value(); }};
    co_await answered;
    std::optional<std::string> text = std::move(**arrived);
    if (!text || text->empty()) {
        engine::Log::Warning("[LocalizationManager] no table '{}'", path);
        co_return;
    }
    // Parsing and storing each get a frame of their own, which spreads the work of a large table.
    engine::NextFrame frame;
    co_await frame;
    std::optional<Table> table = ParseTable(*text);
    if (!table) {
        engine::Log::Error("[LocalizationManager] '{}' is not a JSON object of texts; it is left out", path);
        co_return;
    }
    co_await frame;
    // Stored only after the whole text has parsed, so lookups see either the old table or the
    // complete new one.
    SetTable(code, std::move(*table));
    co_await frame;
}

std::string LocalizationManager::TranslateKey(std::string_view keyView, bool emptyIfNotFound) {
    if (keyView.empty()) return {};
    const std::string key(keyView);
    // If "ru" is current and only the "en" table has "shop_title", the English text is returned.
    // If neither has it, the result is "shop_title" itself, or empty with emptyIfNotFound.
    const std::string* text = Lookup(S().currentLanguage, key);
    if (!text) text = Lookup(S().defaultLanguage, key);
    std::string result = text ? *text : key;
    // Compares texts and not whether the lookup succeeded, so a table text identical to its key
    // also counts as not found.
    if (emptyIfNotFound && result == key) return {};
    return result;
}

std::string LocalizationManager::TranslateKey(DanvikKey key, bool emptyIfNotFound) {
    return TranslateKey(engine::EnumName(key), emptyIfNotFound);
}

// Unlike the lookup in the manager's own tables, a text that is present but empty counts as found
// here and is returned, so neither the default language nor defaultVal replaces it.
std::string LocalizationManager::TranslateKey(const Tables& localization, std::string_view key,
                                              std::string_view defaultVal) {
    std::optional<std::string> result;
    if (TryGetTranslateFromDict(localization, S().currentLanguage, key, result)) return *result;
    if (TryGetTranslateFromDict(localization, S().defaultLanguage, key, result)) return *result;
    return std::string(defaultVal);
}

bool LocalizationManager::TryGetTranslateFromDict(const Tables& localization, std::string_view language,
                                                  std::string_view key, std::optional<std::string>& result) {
    // Cleared first, so a failed lookup can't leave the text of an earlier call in a reused
    // result.
    result.reset();
    auto table = localization.find(std::string(language));
    if (table == localization.end()) return false;
    auto text = table->second.find(std::string(key));
    if (text == table->second.end()) return false;
    result = text->second;
    return true;
}

NotificationLocalize LocalizationManager::GetNotification(std::string_view key, int randomCount) {
    std::string k(key);
    // Range leaves out its upper bound, so a count of 3 draws 0 to 2 and gives suffixes 1 to 3.
    // For "gift" and a draw of 1, the keys are "gift_2_title" and "gift_2_body". The default of
    // -1, like 0 and 1, adds no suffix.
    if (randomCount > 1) k += FormatText("_{0}", engine::Random::Range(0, randomCount) + 1);
    // A missing text comes back as its full key. The key with its suffix is returned too, so the
    // caller can tell which variant was drawn.
    return {TranslateKey(k + "_title", false), TranslateKey(k + "_body", false), k};
}

const LocalizationManager::Tables& LocalizationManager::Danvik() { return S().tables; }

// Replaces the whole table, so keys absent from the new one are gone, and pointers into the old
// one no longer hold.
void LocalizationManager::SetTable(const std::string& code, Table table) { S().tables[code] = std::move(table); }

std::optional<LocalizationManager::Table> LocalizationManager::ParseTable(std::string_view text) {
    auto json = engine::ParseJson(text);
    if (!json || !json->is_object()) return std::nullopt;
    Table table;
    table.reserve(json->size());
    for (auto& [key, value] : json->items()) {
        // One number, null or nested object rejects the whole table, so a partly read one is never
        // handed out.
        if (!value.is_string()) return std::nullopt;
        table.insert_or_assign(key, value.get<std::string>());
    }
    return table;
}

// Relies on the enumeration's values being the numbers listed in CommonKey; a value not listed
// there gives "en".
std::string LocalizationManager::GetLanguageKey(SystemLanguage language) {
    return CommonKey(static_cast<int>(language));
}

std::string LocalizationManager::GetLanguageKey(std::optional<SystemLanguageKolbrin> language) {
    if (!language) return "en";
    // Hindi and Malay are handled here because CommonKey has no case that gives "hi" or "ms".
    switch (*language) {
        case SystemLanguageKolbrin::Hindi: return "hi";
        case SystemLanguageKolbrin::Malay: return "ms";
        default: return CommonKey(static_cast<int>(*language));
    }
}

// "en" is not in kCodes; it reaches English through the same final return as an unknown code.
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

std::string LocalizationManager::GetDeviceLanguage() { return engine::native::DeviceLocale().LanguageCode(); }

// Knows fewer codes than GetPlatformSystemLanguage: a device reporting "uk" gets English here,
// while the other method gives Ukrainian, whose table is "ru".
SystemLanguageKolbrin LocalizationManager::GetSystemLanguageNative() {
    return GetSystemLanguageKolbrin(GetDeviceLanguage());
}

SystemLanguage LocalizationManager::GetPlatformSystemLanguage() {
    const std::string code = GetDeviceLanguage();
    // Several codes may lead to one member, as "he" and the older "iw" both do to Hebrew. The
    // match is exact, so a code with a region attached would not be found.
    for (const auto& [c, language] : kLocaleLanguages)
        if (c == code) return language;
    return SystemLanguage::Unknown;
}

}  // namespace lm
