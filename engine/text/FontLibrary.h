#pragma once
// The font assets by name.
//
// The font list "Fonts" (assets/Resources/Fonts.json) names the shipped
// assets, each with its font file and its fallbacks in order:
//
//   { "default": "Regular SDF",
//     "fonts": { "Regular SDF": { "file": "NotoSans-Regular.ttf",
//                                 "fallbacks": ["NotoSansDevanagari-Regular.ttf", "Multi SDF"] } } }
//
// A file is an absolute path, a path under the assets folder, or a fragment
// of a system font's path (SystemFonts::FindFile). A fallback is the name of
// another listed asset or a font file, which becomes an asset of that name.
// Assets load on first use; one whose file cannot be found stays missing.
// The fonts of fallbacks open when a glyph is first looked for in them, so a
// text never needing a script's font never loads it.
// Assets made at run time from font files (system fonts) join the same
// registry. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

class FontAsset;
class FontFace;

class FontLibrary {
public:
    static constexpr const char* kListResource = "Fonts";

    // The asset of that name; nullptr when it is neither listed nor made, or cannot load.
    static FontAsset* Get(std::string_view name);
    // The list's default asset, else the first listed asset that loads.
    static FontAsset* Default();
    // An asset drawn by a font file, made once per name (the path when no name
    // is given); nullptr when the file is not a font.
    static FontAsset* CreateFromFile(const std::string& path, const std::string& name = {});
    // The font of a file, opened once.
    static FontFace* Face(const std::string& path);
    static std::optional<std::string> ResolveFile(const std::string& fileOrFragment);
    // The names the font list holds, in file order.
    static std::vector<std::string> ListedNames();

    // Closes every font and stops SDL_ttf; what was handed out is gone. The
    // list is read again on the next use.
    static void Shutdown();
    // Grows with each Shutdown, so holders of textures know to drop them.
    static std::uint64_t Epoch();

private:
    static FontAsset* Load(std::string_view name, bool fallback);
};

}  // namespace engine::text
