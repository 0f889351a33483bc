/*
 * Measures glyphs and runs on one reference-size font and hands out separate fonts at pixel sizes
 * for drawing. Load opens the reference font once and is called by whatever needs it, so a face
 * can exist before its file has been parsed. Results are cached per code point or per run,
 * failures included. PrepareRun sets script and direction on a font before it shapes a run, since
 * those settings stay on the font between calls.
 */
#include "engine/text/FontFace.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/text/Unicode.h"

namespace engine::text {
namespace {
constexpr std::size_t kMaxRunWidths = 8192;
constexpr std::size_t kMaxSizes = 12;
}  // namespace

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error("[Fonts] SDL_ttf could not start: {}", TTF_GetError());
        return false;
    }
    return true;
}

// TTF_WasInit returns a count of starts, and each TTF_Quit takes one off, hence the loop down to
// zero.
void ShutdownTtf() {
    while (TTF_WasInit()) TTF_Quit();
}

std::unique_ptr<FontFace> FontFace::Open(const std::string& path) {
    auto face = OpenOnNeed(path);
    if (face && !face->Load()) return nullptr;
    return face;
}

std::unique_ptr<FontFace> FontFace::OpenOnNeed(const std::string& path) {
    // The error_code overload reports a file system error as false instead of throwing.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        Log::Error("[Fonts] cannot open font '{}': no such file", path);
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(path));
}

FontFace::FontFace(std::string path) : _path(std::move(path)) {}

bool FontFace::Load() {
    if (_reference) return true;
    // Only a failed open sets _failed and is not retried; if SDL_ttf itself did not start, a later
    // call tries again.
    if (_failed || !EnsureTtf()) return false;
    _reference = TTF_OpenFont(_path.c_str(), kReferenceSize);
    if (!_reference) {
        _failed = true;
        Log::Error("[Fonts] cannot open font '{}': {}", _path, TTF_GetError());
        return false;
    }
    // Hinting would fit outlines to the pixel grid of this one size, and the measurements are
    // meant to be scaled to others.
    TTF_SetFontHinting(_reference, TTF_HINTING_NONE);
    _ascent = static_cast<float>(TTF_FontAscent(_reference));
    // SDL_ttf gives the descent as a negative number below the baseline; -60 is stored as 60.
    _descent = static_cast<float>(-TTF_FontDescent(_reference));
    _lineSkip = static_cast<float>(TTF_FontLineSkip(_reference));
    return true;
}

FontFace::~FontFace() {
    if (!TTF_WasInit()) return;  // SDL_ttf already freed everything
    for (auto& [px, f] : _sized) TTF_CloseFont(f);
    if (_reference) TTF_CloseFont(_reference);
}

bool FontFace::Provides(char32_t cp) {
    auto it = _provides.find(cp);
    if (it != _provides.end()) return it->second;
    const bool has = Load() && TTF_GlyphIsProvided32(_reference, static_cast<Uint32>(cp)) != 0;
    _provides.emplace(cp, has);
    return has;
}

GlyphBox FontFace::Glyph(char32_t cp) {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    GlyphBox box;
    if (Load() && TTF_GlyphMetrics32(_reference, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) == 0)
        box = {static_cast<float>(minx), static_cast<float>(maxx), static_cast<float>(miny), static_cast<float>(maxy),
               static_cast<float>(adv)};
    // A glyph that could not be measured is cached as an all-zero box, so its advance is 0.
    _glyphs.emplace(cp, box);
    return box;
}

float FontFace::Advance(char32_t cp) { return Glyph(cp).advance; }

void FontFace::PrepareRun(TTF_Font* font, std::u32string_view run) {
    const std::string_view script = RunScript(run);
    // The script name must have at least four characters; the fifth element ends the C string
    // SDL_ttf expects.
    const char tag[5] = {script[0], script[1], script[2], script[3], 0};
    TTF_SetFontScriptName(font, tag);
    TTF_SetFontDirection(font, IsRightToLeft(script) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

float FontFace::RunWidth(std::u32string_view run) {
    if (run.empty()) return 0;
    if (run.size() == 1) return Advance(run[0]);
    std::u32string key(run);
    auto it = _runWidths.find(key);
    if (it != _runWidths.end()) return it->second;
    int w = 0, h = 0;
    float width = 0;
    if (Load()) PrepareRun(_reference, run);
    // _reference is still null if Load failed, and the width is then summed from single advances,
    // as it is when shaping fails.
    if (_reference && TTF_SizeUTF8(_reference, EncodeUtf8(run).c_str(), &w, &h) == 0) {
        width = static_cast<float>(w);
    } else {
        for (char32_t cp : run) width += Advance(cp);
    }
    // The whole cache is emptied at the limit, as no record is kept of which entries were used
    // last.
    if (_runWidths.size() >= kMaxRunWidths) _runWidths.clear();
    _runWidths.emplace(std::move(key), width);
    return width;
}

// The face keeps ownership of the returned font. The pointer is good only until a later call needs
// a new size while kMaxSizes are open, because that call closes them all.
TTF_Font* FontFace::Sized(int pixels, std::u32string_view run) {
    if (!Load()) return nullptr;
    // Clamped before the lookup, so requests for 600 and 512 share one entry.
    pixels = std::clamp(pixels, 1, kMaxPixelSize);
    TTF_Font* font = nullptr;
    if (auto it = _sized.find(pixels); it != _sized.end()) {
        font = it->second;
    } else {
        if (_sized.size() >= kMaxSizes) {
            for (auto& [px, f] : _sized) TTF_CloseFont(f);
            _sized.clear();
        }
        font = TTF_OpenFont(_path.c_str(), pixels);
        if (!font) {
            Log::Error("[Fonts] cannot open '{}' at {} px: {}", _path, pixels, TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        _sized.emplace(pixels, font);
    }
    // Needed for a font already open as well, since the last run may have left another script or
    // direction on it.
    PrepareRun(font, run);
    return font;
}

}  // namespace engine::text
