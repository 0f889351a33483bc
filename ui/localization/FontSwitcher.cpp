/*
 * Sets the font of a text from a font type. Start finds the text and calls SwitchFont, which gets
 * the asset through FontFor. Lookups go into one map shared by every switcher, so each type is
 * asked of the font library once per library epoch.
 */
#include "ui/localization/FontSwitcher.h"

#include <cstdint>
#include <string>

#include "engine/canvas/graphics/Text.h"
#include "engine/core/Log.h"
#include "engine/core/NamedEnum.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontLibrary.h"

namespace lm {
namespace {

struct FontMap {
    std::map<FontType, engine::text::FontAsset*> assets;
    std::uint64_t epoch = 0;
};

// The shared _fontMap: what was loaded for each type, misses included. Assets go when
// the font library shuts down, so the map starts over after that.
std::map<FontType, engine::text::FontAsset*>& SharedFontMap() {
    static FontMap map;
    if (map.epoch != engine::text::FontLibrary::Epoch()) {
        map.assets.clear();
        map.epoch = engine::text::FontLibrary::Epoch();
    }
    return map.assets;
}

}  // namespace

engine::text::FontAsset* FontSwitcher::FontFor(FontType type) {
    auto& map = SharedFontMap();
    auto it = map.find(type);
    if (it == map.end()) {
        // The asset name is the enum member's name plus a suffix: a member named Title would look
        // up "Title SDF".
        const std::string name = engine::EnumNameString(type) + " SDF";
        engine::text::FontAsset* asset = engine::text::FontLibrary::Get(name);
        if (!asset) engine::Log::Warning("[FontSwitcher] no font asset '{}'", name);
        // A null result is stored too, so the warning is not repeated, and a font added later is
        // not noticed until the epoch changes.
        it = map.emplace(type, asset).first;
    }
    return it->second;
}

void FontSwitcher::Start() {
    _text = GetComponent<engine::Text>();
    SwitchFont();
}

void FontSwitcher::SwitchFont() {
    engine::text::FontAsset* asset = FontFor(_fontType);
    if (!_text) {
        engine::Log::Warning("[FontSwitcher] '{}' has no text", GetObject().Path());
        return;
    }
    _text->SetFont(asset ? asset->name() : std::string());
}

}  // namespace lm
