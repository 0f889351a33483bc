#pragma once
// A font asset: a name ("Regular SDF"), the font file that draws it, and an
// ordered, changeable list of fallback assets.
//
// A code point is drawn by the first font of the chain that has a glyph for
// it: the asset's own font, then each fallback's chain in list order (depth
// first, each font once, cycles ignored). When no font has it, the asset's
// own font draws its missing-glyph box. A text splits into runs where the
// covering font changes; combining marks and joiners stay in the run before
// them when its font has them. Assets live as long as the FontLibrary that
// made them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::text {

class FontFace;

struct TextRun {
    std::size_t begin = 0;  // code points [begin, end)
    std::size_t end = 0;
    FontFace* face = nullptr;
    bool operator==(const TextRun&) const = default;
};

class FontAsset {
public:
    FontAsset(std::string name, FontFace* face);

    const std::string& name() const { return _name; }
    FontFace* face() const { return _face; }

    const std::vector<FontAsset*>& fallbacks() const { return _fallbacks; }
    // Nulls, the asset itself and repeats are dropped.
    void SetFallbacks(std::vector<FontAsset*> fallbacks);
    // Appends behind the fallbacks already there; false when already listed (or itself).
    bool AddFallback(FontAsset* fallback);
    bool RemoveFallback(FontAsset* fallback);

    // The fonts in search order.
    std::vector<FontFace*> Chain() const;
    // The first font of the chain that has the code point, else the own font.
    FontFace* FaceFor(char32_t cp);
    std::vector<TextRun> SplitRuns(std::u32string_view text);

    // Grows with every change of any asset's fallbacks (caches compare it).
    static std::uint64_t Generation();

private:
    friend class FontLibrary;
    void Changed();

    std::string _name;
    FontFace* _face;
    std::vector<FontAsset*> _fallbacks;
    std::uint64_t _cacheGeneration = 0;
    std::vector<FontFace*> _chain;
    std::unordered_map<char32_t, FontFace*> _covering;
};

}  // namespace engine::text
