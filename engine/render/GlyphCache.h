#pragma once
// Textures of text runs and icon glyphs for one SDL renderer: white glyphs
// with alpha, tinted when drawn. Each run is shaped and drawn by its font at
// a pixel size once and kept until the cache is full (least recently used
// go first) or the fonts are shut down.

#include <SDL.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <tuple>

namespace engine::text {
class FontFace;
}

namespace engine::render {

struct GlyphTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    float ascent = 0;  // baseline below the texture's top, pixels
    // The drawn pixels' box (left, top, right, bottom), pixels; empty for blank runs.
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
};

class GlyphCache {
public:
    static constexpr std::size_t kCapacity = 768;

    explicit GlyphCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // nullptr when nothing is drawn (blank run, failure).
    const GlyphTexture* Run(text::FontFace* face, int pixels, const std::u32string& run);
    void Clear();
    std::size_t Size() const { return _entries.size(); }

private:
    using Key = std::tuple<text::FontFace*, int, std::u32string>;
    struct Entry {
        GlyphTexture glyph;
        std::list<Key>::iterator age;
    };
    SDL_Renderer* _renderer;
    std::map<Key, Entry> _entries;
    std::list<Key> _ages;  // most recent first
    std::uint64_t _epoch = 0;
};

}  // namespace engine::render
