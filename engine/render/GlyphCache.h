#pragma once
// Textures of text runs and icon glyphs for one SDL renderer: white glyphs
// with alpha, tinted when drawn. Each run is shaped and drawn by its font at
// a pixel size once and kept, within a bound on entries and texture bytes
// (least recently used out, never one used since the last EndFrame), until
// Clear or the fonts are shut down.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/render/TextureLru.h"

namespace engine::text {
class FontFace;
}

namespace engine::render {

struct GlyphTexture {
    SDL_Texture* texture = nullptr;
    std::uint64_t id = 0;  // the texture's id (TextureLru.h)
    int width = 0;
    int height = 0;
    float ascent = 0;  // baseline below the texture's top, pixels
    // The drawn pixels' box (left, top, right, bottom), pixels; empty for blank runs.
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    // Upright form: the texture holds only the pixels that are not fully
    // transparent, this box of the run's width x height.
    SDL_Rect box{};
};

class GlyphCache {
public:
    static constexpr std::size_t kCapacity = 768;
    static constexpr std::size_t kMaxBytes = 8u << 20;

    explicit GlyphCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // nullptr when nothing is drawn (blank run, failure). Upright: the run
    // as it looks copied to whole pixels at its own size (the form drawn on
    // unrotated placements), cut to its box; else the run's own pixels (all
    // width x height of them), to be mapped onto triangles.
    const GlyphTexture* Run(text::FontFace* face, int pixels, const std::u32string& run, bool upright);
    // The frame's draws are done; trims the cache to its bounds.
    void EndFrame() { _entries.EndFrame(); }
    void Clear() { _entries.Clear(); }
    std::size_t Size() const { return _entries.Size(); }
    // Bytes of the textures held.
    std::size_t Bytes() const { return _entries.Bytes(); }

private:
    using Key = std::tuple<text::FontFace*, int, std::u32string, bool>;
    SDL_Renderer* _renderer;
    TextureLru<Key, GlyphTexture> _entries{kCapacity, kMaxBytes};
    std::uint64_t _epoch = 0;
};

}  // namespace engine::render
