#pragma once
// The named sprites, read from the data file "Sprites"
// (assets/Resources/Sprites.json); the README's developer notes describe its
// format. Malformed entries are skipped with a log line; the others load. It
// also serves the canvas's sprite sizes (SpriteCatalog).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/canvas/graphics/SpriteCatalog.h"
#include "engine/json/Json.h"
#include "engine/render/SpriteDef.h"

namespace engine::render {

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseColor(std::string_view text);

// Icon names to code points from the icon font's codepoints file: lines of
// `"name": hex,` (the SCSS map of fonts-material-design-icons-iconfont) or
// `name hex` (the upstream "codepoints" file).
std::unordered_map<std::string, char32_t> ReadIconCodepoints(const std::string& text);

class SpriteLibrary {
public:
    static constexpr const char* kResource = "Sprites";

    // The sprite of that name; nullptr for an unknown one.
    static const SpriteDef* Find(std::string_view name);
    static std::vector<std::string> Names();

    // Replaces the sprites with those of a data object (tests); errors are
    // logged and returned, one line per skipped entry.
    static std::vector<std::string> Load(const Json& data);
    // Reads the data file again on the next use.
    static void Reset();
    // Grows with every Load and Reset, so holders of what was drawn from
    // the sprites know to drop it.
    static std::uint64_t Generation();

    // The catalogue for SpriteCatalog::Set.
    static std::shared_ptr<ISpriteCatalog> Catalog();
};

}  // namespace engine::render
