/*
 * Keeps one process-wide table of named sprites and fills it from JSON. The first lookup loads the
 * data resource; later lookups read the table until Reset empties it or Load replaces it. Load
 * reads the optional codepoints file before the entries, because entries that name an icon are
 * resolved through that map. The table owns the definitions, so a pointer from Find must not be
 * kept past a Load or Reset; comparing Generation tells a holder that one happened.
 */
#include "engine/render/SpriteLibrary.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"

namespace engine::render {
namespace {

// The generation starts at 1, so a holder that begins with 0 sees its copy as out of date. The
// transparent comparator lets Find search with a string_view without building a string.
struct State {
    bool loaded = false;
    std::uint64_t generation = 1;
    std::map<std::string, SpriteDef, std::less<>> sprites;
};
State& S() {
    static State s;
    return s;
}

// Accepts 1 to 8 hex digits, which cannot overflow 32 bits, and the whole text must be used up. A
// prefix is refused: "0x41" stops at the x, so the end check fails.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
    std::uint32_t v = 0;
    if (text.empty() || text.size() > 8) return std::nullopt;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "gradient" is a rectangle too; ParseSprite looks at the name again to insist that the entry has
// its gradient data.
std::optional<ShapeKind> ShapeFromName(std::string_view n) {
    if (n == "rect" || n == "gradient") return ShapeKind::Rect;
    if (n == "roundedRect") return ShapeKind::RoundedRect;
    if (n == "circle") return ShapeKind::Circle;
    if (n == "ring") return ShapeKind::Ring;
    if (n == "stroke") return ShapeKind::Stroke;
    return std::nullopt;
}

std::optional<GradientDirection> DirectionFromName(std::string_view n) {
    if (n == "vertical") return GradientDirection::Vertical;
    if (n == "horizontal") return GradientDirection::Horizontal;
    if (n == "radial") return GradientDirection::Radial;
    return std::nullopt;
}

// One entry; an error text when it cannot be used.
std::optional<std::string> ParseSprite(const std::string& name, const Json& e,
                                       const std::unordered_map<std::string, char32_t>& codepoints,
                                       const std::string& defaultIconFont, SpriteDef& out) {
    // Error texts are written to follow "sprite 'name' " in Load's message. On an error `out` may
    // be half filled, so the caller must discard it.
    if (!e.is_object()) return "is not an object";
    out.name = name;
    // An empty result means success here. A missing key also succeeds and leaves the default
    // already in dst.
    auto colorField = [&](const char* key, Color& dst) -> std::optional<std::string> {
        auto it = e.find(key);
        if (it == e.end()) return std::nullopt;
        auto c = it->is_string() ? ParseColor(it->get<std::string>()) : std::nullopt;
        if (!c) return std::string("has a bad colour in \"") + key + "\"";
        dst = *c;
        return std::nullopt;
    };
    // Without a "size" the optional stays empty, and SpriteSize then reports no native size.
    if (auto it = e.find("size"); it != e.end()) {
        const auto w = it->is_array() && it->size() == 2 ? JsonFloat((*it)[0]) : std::nullopt;
        const auto h = it->is_array() && it->size() == 2 ? JsonFloat((*it)[1]) : std::nullopt;
        if (!w || !h || *w <= 0 || *h <= 0) return "has a bad \"size\" (two numbers above 0)";
        out.size = Vec2{*w, *h};
    }
    const std::string shapeName = JsonGet<std::string>(e, "shape", "");
    // An entry without a shape keeps ShapeKind::None, which is accepted at the end only if it has
    // an icon.
    if (!shapeName.empty()) {
        auto kind = ShapeFromName(shapeName);
        if (!kind) return "has an unknown shape '" + shapeName + "'";
        out.shape = *kind;
    }
    out.radius = JsonGet<float>(e, "radius", 0.0f);
    out.thickness = JsonGet<float>(e, "thickness", 0.0f);
    if (out.radius < 0 || out.thickness < 0) return "has a negative radius or thickness";
    if (out.shape == ShapeKind::Ring && out.thickness <= 0) return "is a ring without a \"thickness\"";
    if (auto err = colorField("fill", out.fill)) return err;
    // A gradient is taken for whatever shape the entry has. Only the shape name "gradient" makes
    // it compulsory.
    if (auto it = e.find("gradient"); it != e.end()) {
        if (!it->is_object()) return "has a \"gradient\" that is not an object";
        ShapeGradient g;
        auto from = ParseColor(JsonGet<std::string>(*it, "from", ""));
        auto to = ParseColor(JsonGet<std::string>(*it, "to", ""));
        auto dir = DirectionFromName(JsonGet<std::string>(*it, "direction", "vertical"));
        if (!from || !to || !dir) return "has a bad gradient (from, to, direction)";
        g.from = *from;
        g.to = *to;
        g.direction = *dir;
        out.gradient = g;
    } else if (shapeName == "gradient") {
        return "is a gradient without a \"gradient\"";
    }
    // Leaving out "outline" keeps the width at 0, which means no border; an outline that is
    // present must therefore have a width above 0.
    if (auto it = e.find("outline"); it != e.end()) {
        if (!it->is_object()) return "has an \"outline\" that is not an object";
        out.outlineWidth = JsonGet<float>(*it, "width", 0.0f);
        auto c = ParseColor(JsonGet<std::string>(*it, "color", "#000000"));
        if (out.outlineWidth <= 0 || !c) return "has a bad outline (width above 0, color)";
        out.outlineColor = *c;
    }
    // An explicit codepoint wins over an icon name, and the name is then not looked up. 0x10FFFF
    // is the last Unicode code point.
    if (e.contains("codepoint")) {
        auto v = ParseHex(JsonGet<std::string>(e, "codepoint", ""));
        if (!v || *v > 0x10FFFF) return "has a bad \"codepoint\" (hex text)";
        out.icon = static_cast<char32_t>(*v);
    } else if (e.contains("icon")) {
        const std::string icon = JsonGet<std::string>(e, "icon", "");
        // Names are looked up in the one map Load built, even when the entry picks another
        // iconFont below.
        auto it = codepoints.find(icon);
        if (it == codepoints.end()) return "names an icon '" + icon + "' the icon font's codepoints do not list";
        out.icon = it->second;
    }
    out.iconFont = JsonGet<std::string>(e, "iconFont", defaultIconFont);
    if (auto err = colorField("iconColor", out.iconColor)) return err;
    out.iconScale = JsonGet<float>(e, "iconScale", 1.0f);
    if (out.iconScale <= 0) return "has an \"iconScale\" not above 0";
    if (out.shape == ShapeKind::None && !out.icon) return "has neither a shape nor an icon";
    return std::nullopt;
}

// The flag is set before reading, so missing data is logged once and not tried again at each
// lookup until Reset. Load sets the same flag, which keeps data passed to it directly from being
// replaced by the resource on the next Find.
void EnsureLoaded() {
    if (S().loaded) return;
    S().loaded = true;
    auto json = Resources::LoadJson(SpriteLibrary::kResource);
    if (!json) {
        Log::Error("[Sprites] the sprite data '{}' is missing", SpriteLibrary::kResource);
        return;
    }
    SpriteLibrary::Load(*json);
}

// Holds no state of its own: each question goes to the shared table, so a catalogue handed out
// earlier also answers from newly loaded sprites. An unknown name and a sprite without a size both
// give an empty result.
class SpriteSizes : public ISpriteCatalog {
public:
    std::optional<Vec2> SpriteSize(std::string_view name) override {
        const SpriteDef* d = SpriteLibrary::Find(name);
        return d ? d->size : std::nullopt;
    }
};

}  // namespace

// Both forms end up as RRGGBBAA in one integer. "#336699" parses to 0x336699, is shifted to
// 0x33669900 and gets 0xFF as its alpha, so six digits mean opaque; nine characters already carry
// their alpha.
std::optional<Color> ParseColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    auto v = ParseHex(text.substr(1));
    if (!v) return std::nullopt;
    std::uint32_t rgba = text.size() == 7 ? (*v << 8) | 0xFF : *v;
    auto ch = [&](int shift) { return static_cast<float>((rgba >> shift) & 0xFF) / 255.0f; };
    return Color{ch(24), ch(16), ch(8), ch(0)};
}

// Lines that fit neither form are skipped without an error, and so are values that are not hex or
// lie above 0x10FFFF. If a name occurs twice, the first one stays, because emplace does not
// overwrite.
std::unordered_map<std::string, char32_t> ReadIconCodepoints(const std::string& text) {
    std::unordered_map<std::string, char32_t> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string name, hex;
        // A quote selects the quoted form. For `"abc": f101,` the name is the text between the
        // quotes, and the value runs from the first non-blank after the colon to the comma, giving
        // abc and f101.
        const auto q1 = line.find('"');
        if (q1 != std::string::npos) {
            const auto q2 = line.find('"', q1 + 1);
            // The colon is searched from the closing quote on, so a colon inside the name does not
            // split it.
            const auto colon = q2 == std::string::npos ? q2 : line.find(':', q2);
            if (colon == std::string::npos) continue;
            name = line.substr(q1 + 1, q2 - q1 - 1);
            std::size_t b = line.find_first_not_of(" \t", colon + 1);
            std::size_t e = b == std::string::npos ? b : line.find_first_of(" \t,)", b);
            if (b == std::string::npos) continue;
            hex = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
        } else {
            std::istringstream words(line);
            if (!(words >> name >> hex)) continue;
        }
        if (auto v = ParseHex(hex); v && *v <= 0x10FFFF && !name.empty()) out.emplace(name, static_cast<char32_t>(*v));
    }
    return out;
}

// The old sprites go first, whatever the new data holds: data that is not an object, or has no
// "sprites" object, leaves the table empty and not as it was. The generation still moves, since
// earlier pointers are gone either way.
std::vector<std::string> SpriteLibrary::Load(const Json& data) {
    std::vector<std::string> errors;
    auto fail = [&](std::string msg) {
        Log::Error("[Sprites] {}", msg);
        errors.push_back(std::move(msg));
    };
    S().loaded = true;
    S().sprites.clear();
    ++S().generation;
    if (!data.is_object()) {
        fail("the sprite data is not an object");
        return errors;
    }
    std::unordered_map<std::string, char32_t> codepoints;
    if (const std::string cpFile = JsonGet<std::string>(data, "iconCodepoints", ""); !cpFile.empty()) {
        std::string path = cpFile;
        // A relative path counts from the assets folder, not from the working directory.
        if (!std::filesystem::path(path).is_absolute()) path = AppFolders::AssetsPath() + "/" + path;
        if (auto text = ReadWholeFile(path)) {
            codepoints = ReadIconCodepoints(*text);
        } else {
            // Not fatal: with an empty map, entries that name an icon fail one by one, while those
            // with a codepoint or only a shape still load.
            fail("cannot read the icon codepoints '" + path + "'");
        }
    }
    const std::string iconFont = JsonGet<std::string>(data, "iconFont", "Icons");
    auto sprites = data.find("sprites");
    if (sprites == data.end() || !sprites->is_object()) {
        fail("the sprite data has no \"sprites\" object");
        return errors;
    }
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        // A fresh definition for each entry, so nothing from a rejected one leaks into the next.
        SpriteDef def;
        if (auto err = ParseSprite(it.key(), it.value(), codepoints, iconFont, def)) {
            fail("sprite '" + it.key() + "' " + *err + "; skipped");
            continue;
        }
        S().sprites.emplace(it.key(), std::move(def));
    }
    return errors;
}

// The pointer leads into a map node, which stays in place until Load or Reset clears the table.
const SpriteDef* SpriteLibrary::Find(std::string_view name) {
    EnsureLoaded();
    auto it = S().sprites.find(name);
    return it == S().sprites.end() ? nullptr : &it->second;
}

// The names come out in sorted order, since the table is an ordered map.
std::vector<std::string> SpriteLibrary::Names() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& [n, d] : S().sprites) out.push_back(n);
    return out;
}

void SpriteLibrary::Reset() {
    S().loaded = false;
    S().sprites.clear();
    ++S().generation;
}

// Does not trigger loading. Read before the first lookup it can give 1, and 2 once that lookup has
// loaded the data, so do the lookup first when storing both.
std::uint64_t SpriteLibrary::Generation() { return S().generation; }

std::shared_ptr<ISpriteCatalog> SpriteLibrary::Catalog() { return std::make_shared<SpriteSizes>(); }

}  // namespace engine::render
