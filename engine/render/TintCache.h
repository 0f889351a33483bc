#pragma once
// Tinted copies of textures, for a software renderer: copying a texture with
// a colour modulation costs SDL's software blitter several times a plain
// copy, so a texture drawn again and again with one colour is kept once
// modulated by it (by SDL itself, into a texture of the same size) and
// copied plainly. Bounded like every TextureLru.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/render/TextureLru.h"

namespace engine::render {

class TintCache {
public:
    static constexpr std::size_t kCapacity = 512;
    static constexpr std::size_t kMaxBytes = 4u << 20;

    explicit TintCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    TintCache(const TintCache&) = delete;
    TintCache& operator=(const TintCache&) = delete;

    // The texture (of that id) modulated by the colour, alpha untouched;
    // nullptr when it cannot be made (the caller modulates as it copies).
    SDL_Texture* Get(SDL_Texture* texture, std::uint64_t textureId, SDL_Color rgb);

    void EndFrame() { _entries.EndFrame(); }
    void Clear() { _entries.Clear(); }
    std::size_t Size() const { return _entries.Size(); }
    std::size_t Bytes() const { return _entries.Bytes(); }

private:
    struct Nothing {};
    using Key = std::pair<std::uint64_t, std::uint32_t>;
    SDL_Renderer* _renderer;
    TextureLru<Key, Nothing> _entries{kCapacity, kMaxBytes};
};

}  // namespace engine::render
