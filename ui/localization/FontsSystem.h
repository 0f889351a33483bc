#pragma once
// The font configuration "FontsSystemConfig" (assets/Resources/FontsSystemConfig.json):
// for the languages it names, a font of the operating system is found by
// fragments of its file path, made into a font asset and appended as a
// fallback to each of the app's own font assets, so their missing glyphs are
// drawn from it.
//
//   { "_fontAssets": ["Heavy SDF", "Medium SDF", "Regular SDF", "Multi SDF"],
//     "_fontsForLanguages":    { "Chinese": {"Fonts": ["PingFang", "NotoSansCJK", "DroidSansFallback"]}, ... },
//     "_fontsForLanguagesNew": { ... the same, keyed by SystemLanguageKolbrin names ... },
//     "_defaultFonts": [], "_isLoadAllFonts": false }
//
// Fields the asset leaves out keep the defaults below. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "ui/localization/FontsList.h"
#include "ui/localization/SystemLanguage.h"
#include "ui/localization/SystemLanguageKolbrin.h"

namespace lm {

using FontsForLanguagesKolbrin = std::map<SystemLanguageKolbrin, FontsList>;

class FontsSystem {
public:
    static constexpr const char* kResourceName = "FontsSystemConfig";

    // The defaults: Chinese (and its simplified and traditional forms),
    // Japanese and Korean in both maps; no font assets, no default fonts.
    FontsSystem();

    // The configuration asset's fields over the defaults; none (with a log
    // line) when it is not an object or a field has the wrong shape.
    static std::optional<FontsSystem> FromJson(const engine::Json& j);

    // Generates the fallback for a language that has an entry (or for every
    // language with _isLoadAllFonts, from _defaultFonts when it has none);
    // any other language is ready at once. IsReady tells the outcome.
    void Initialize(SystemLanguage currentLanguage);
    void Initialize(SystemLanguageKolbrin currentLanguage);

    // For each name in order, the first system font path containing it
    // (case-sensitive) is made into a font asset; the first name that gives
    // one wins, and that asset is appended to the fallbacks of every asset of
    // _fontAssets. IsReady is set when an asset was made.
    void GenerateFontAsset(const std::vector<std::string>& fontNames);

    std::vector<std::string> _fontAssets;
    std::map<SystemLanguage, FontsList> _fontsForLanguages;
    FontsForLanguagesKolbrin _fontsForLanguagesNew;
    std::vector<std::string> _defaultFonts;
    bool _isLoadAllFonts = false;
    bool IsReady = false;

private:
    template <typename Map, typename Key>
    void InitializeFrom(const Map& map, Key language);
};

void from_json(const engine::Json& j, FontsSystem& fonts);

}  // namespace lm
