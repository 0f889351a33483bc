/*
 * Reads the font configuration from JSON over built-in defaults and, for a chosen language, makes
 * one operating system font the fallback of the app's own font assets. FromJson fills a fresh
 * object field by field through ReadTexts and ReadMap, which hand over a result only when the
 * whole value has parsed. Both Initialize overloads go through InitializeFrom, which picks the
 * list of path fragments and passes it to GenerateFontAsset. The outcome is left in IsReady, to be
 * read after Initialize returns.
 */
#include "ui/localization/FontsSystem.h"

#include "engine/core/Log.h"
#include "engine/core/NamedEnum.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/SystemFonts.h"

namespace lm {
namespace {

// The order is the preference: where paths for both "PingFang" and "NotoSansCJK" exist, the second
// is tried only if the first gives no usable font.
const FontsList kChinese{{"PingFang", "NotoSansCJK", "DroidSansFallback"}};
const FontsList kJapanese{{"HiraginoSans", "PingFang", "NotoSansCJK", "DroidSansFallback"}};
const FontsList kKorean{{"AppleSDGothicNeo", "PingFang", "NotoSansCJK", "DroidSansFallback"}};

template <typename Language>
std::map<Language, FontsList> DefaultMap() {
    return {{Language::Chinese, kChinese},           {Language::ChineseSimplified, kChinese},
            {Language::ChineseTraditional, kChinese}, {Language::Japanese, kJapanese},
            {Language::Korean, kKorean}};
}

// Collects into a local list, so out is untouched on failure; one element that is not a string
// rejects the whole array.
bool ReadTexts(const engine::Json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return false;
    std::vector<std::string> texts;
    for (const auto& e : j) {
        if (!e.is_string()) return false;
        texts.push_back(e.get<std::string>());
    }
    out = std::move(texts);
    return true;
}

// {"Chinese": {"Fonts": [...]}, ...}; a name that is no language is skipped.
template <typename Language>
bool ReadMap(const engine::Json& j, std::map<Language, FontsList>& out) {
    if (!j.is_object()) return false;
    std::map<Language, FontsList> map;
    for (const auto& [name, entry] : j.items()) {
        FontsList list;
        if (!entry.is_object()) return false;
        // A missing "Fonts" is accepted as an empty list. Such an entry still counts as found in
        // InitializeFrom, so _defaultFonts does not stand in for it.
        if (auto fonts = entry.find("Fonts"); fonts != entry.end() && !ReadTexts(*fonts, list.Fonts)) return false;
        // The name is checked after the shape, so a malformed entry fails the whole map even under
        // a name that would be skipped.
        const auto language = engine::EnumParse<Language>(name);
        if (!language) {
            engine::Log::Warning("[FontsSystem] '{}' is not a language; its fonts are left out", name);
            continue;
        }
        map[*language] = std::move(list);
    }
    // Replaces the map instead of merging: an asset that lists only Korean drops the default
    // entries for Chinese and Japanese.
    out = std::move(map);
    return true;
}

}  // namespace

FontsSystem::FontsSystem()
    : _fontsForLanguages(DefaultMap<SystemLanguage>()), _fontsForLanguagesNew(DefaultMap<SystemLanguageKolbrin>()) {}

std::optional<FontsSystem> FontsSystem::FromJson(const engine::Json& j) {
    auto bad = [](const char* what) {
        engine::Log::Error("[FontsSystem] \"{}\": {} has the wrong shape", kResourceName, what);
        return std::nullopt;
    };
    if (!j.is_object()) return bad("the asset");
    // Starts from the defaults, so an absent field needs no handling; on a bad field the partly
    // filled object is dropped.
    FontsSystem fonts;
    auto field = [&j](const char* name) { return j.find(name); };
    if (auto it = field("_fontAssets"); it != j.end() && !ReadTexts(*it, fonts._fontAssets)) return bad("_fontAssets");
    if (auto it = field("_fontsForLanguages"); it != j.end() && !ReadMap(*it, fonts._fontsForLanguages))
        return bad("_fontsForLanguages");
    if (auto it = field("_fontsForLanguagesNew"); it != j.end() && !ReadMap(*it, fonts._fontsForLanguagesNew))
        return bad("_fontsForLanguagesNew");
    if (auto it = field("_defaultFonts"); it != j.end() && !ReadTexts(*it, fonts._defaultFonts))
        return bad("_defaultFonts");
    if (auto it = field("_isLoadAllFonts"); it != j.end()) {
        if (!it->is_boolean()) return bad("_isLoadAllFonts");
        fonts._isLoadAllFonts = it->get<bool>();
    }
    return fonts;
}

// The JSON library's conversion hook reports failure by throwing, so an empty result becomes an
// exception here, and fonts keeps its old value.
void from_json(const engine::Json& j, FontsSystem& fonts) {
    auto read = FontsSystem::FromJson(j);
    if (!read) throw engine::Json::type_error::create(302, "not a font configuration", &j);
    fonts = std::move(*read);
}

template <typename Map, typename Key>
void FontsSystem::InitializeFrom(const Map& map, Key language) {
    // A repeated call answers for its own language.
    IsReady = false;
    auto entry = map.find(language);
    if (entry == map.end() && !_isLoadAllFonts) {
        IsReady = true;
        return;
    }
    // An entry wins over _defaultFonts even when its list is empty; the defaults serve only
    // languages without one.
    GenerateFontAsset(entry != map.end() ? entry->second.Fonts : _defaultFonts);
}

void FontsSystem::Initialize(SystemLanguage currentLanguage) { InitializeFrom(_fontsForLanguages, currentLanguage); }

void FontsSystem::Initialize(SystemLanguageKolbrin currentLanguage) {
    InitializeFrom(_fontsForLanguagesNew, currentLanguage);
}

// Sets IsReady on success but does not clear it on failure; InitializeFrom does that beforehand. A
// direct caller without a match keeps the earlier value.
void FontsSystem::GenerateFontAsset(const std::vector<std::string>& fontNames) {
    const auto& paths = engine::text::SystemFonts::FilePaths();
    engine::text::FontAsset* made = nullptr;
    for (const auto& name : fontNames) {
        // An empty fragment would match any file.
        if (name.empty()) continue;
        for (const auto& path : paths) {
            if (path.find(name) == std::string::npos) continue;
            // Only the first path containing the fragment is tried. If that file gives no asset,
            // the search goes on with the next fragment, not with the next path.
            made = engine::text::FontLibrary::CreateFromFile(path);
            if (!made) engine::Log::Warning("[FontsSystem] '{}' is not a font that can be used", path);
            break;
        }
        if (made) break;
    }
    if (!made) {
        engine::Log::Warning("[FontsSystem] no system font matches any of {} names", fontNames.size());
        return;
    }
    // An unknown asset name is logged and passed over, and IsReady is still set, since it tells
    // that a font was made and not that each asset took it.
    for (const auto& assetName : _fontAssets) {
        if (auto* asset = engine::text::FontLibrary::Get(assetName))
            asset->AddFallback(made);
        else
            engine::Log::Warning("[FontsSystem] no font asset '{}' to take the fallback", assetName);
    }
    IsReady = true;
}

}  // namespace lm
