#pragma once
// One font file opened through SDL_ttf, now or on first need.
//
// Coverage, advances and metrics are read from a copy of the font at a large
// reference size (kReferenceSize pixels to the em) and scaled by callers;
// runs are shaped (HarfBuzz inside SDL_ttf) with the run's script, and their
// widths cached. Drawing asks for the font at a pixel size; a few sizes are
// kept open.

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::text {

struct GlyphBox {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;  // from the pen and the baseline, y up
    float advance = 0;
};

class FontFace {
public:
    static constexpr int kReferenceSize = 256;

    // nullptr (with a log line) when the file is missing or is not a font.
    static std::unique_ptr<FontFace> Open(const std::string& path);
    // The file is opened when a glyph or a size is first asked for; one that
    // turns out not to be a font is logged then and provides no glyph.
    // nullptr when there is no such file.
    static std::unique_ptr<FontFace> OpenOnNeed(const std::string& path);
    // Opens it now if it was not; false when it is not a font.
    bool Load();
    bool IsLoaded() const { return _reference != nullptr; }
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return _path; }

    // Whether the font has a glyph for the code point (its own, not a fallback's).
    bool Provides(char32_t cp);
    // Sizes at the reference size, in pixels.
    float Advance(char32_t cp);
    GlyphBox Glyph(char32_t cp);
    // The shaped width of a run drawn by this font alone.
    float RunWidth(std::u32string_view run);
    float Ascent() { return Load() ? _ascent : 0.0f; }
    float Descent() { return Load() ? _descent : 0.0f; }  // below the baseline, positive
    float LineSkip() { return Load() ? _lineSkip : 0.0f; }

    // The font at a pixel size (1 to kMaxPixelSize), set up for the run's
    // script and direction; nullptr when SDL_ttf cannot make it.
    static constexpr int kMaxPixelSize = 512;
    TTF_Font* Sized(int pixels, std::u32string_view run);

private:
    explicit FontFace(std::string path);
    static void PrepareRun(TTF_Font* font, std::u32string_view run);

    std::string _path;
    TTF_Font* _reference = nullptr;
    bool _failed = false;  // tried to open it and could not
    float _ascent = 0, _descent = 0, _lineSkip = 0;
    std::unordered_map<char32_t, bool> _provides;
    std::unordered_map<char32_t, GlyphBox> _glyphs;
    std::unordered_map<std::u32string, float> _runWidths;
    std::map<int, TTF_Font*> _sized;
};

// SDL_ttf is started on the first font and stopped by ShutdownFonts.
bool EnsureTtf();
void ShutdownTtf();

}  // namespace engine::text
