#pragma once
// Textures of sprite shapes (SpriteShape.h) for one SDL renderer, each drawn
// once per placement in pixels and reused: the shape's own colours in white
// light, tinted and faded by colour and alpha modulation when copied. A
// placement is the rectangle's size, the pixels per unit along x and y (no
// rotation) and where the rectangle's top-left corner falls inside its pixel,
// in sixteenths. Bounded like every TextureLru; cleared when the sprites are
// loaded again.
//
//   const ShapeTexture* t = shapes.Get(def, {200, 100}, {0.5f, 0.5f}, 1.0f, {0.25f, 0});
//   // copy t->texture to (pixelX + t->left, pixelY + t->top), t->width x t->height

#include <SDL.h>

#include <compare>
#include <cstddef>
#include <cstdint>

#include "engine/canvas/Geometry.h"
#include "engine/render/SpriteDef.h"
#include "engine/render/TextureLru.h"

namespace engine::render {

struct ShapeTexture {
    SDL_Texture* texture = nullptr;  // null: the shape covers no pixel
    std::uint64_t id = 0;
    // The texture's place from the pixel holding the rectangle's top-left corner.
    int left = 0, top = 0;
    int width = 0, height = 0;
    // A rectangle of the texture whose pixels are all one opaque colour (none
    // when w is 0): drawn as a fill of that colour, the rest copied around it.
    SDL_Rect core{};
    SDL_Color coreColor{};
};

class ShapeCache {
public:
    static constexpr std::size_t kCapacity = 512;
    static constexpr std::size_t kMaxBytes = 8u << 20;
    // Larger shapes are not kept (callers draw them as meshes).
    static constexpr int kMaxSide = 4096;
    // Steps of the corner's position inside its pixel.
    static constexpr float kSubpixelSteps = 16.0f;

    explicit ShapeCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // The shape over a rectangle of `size` units at `scale` pixels per unit
    // (both above 0), its top-left corner `offset` (0..1, each a multiple of
    // 1 / kSubpixelSteps) into its pixel. nullptr when it cannot be kept.
    const ShapeTexture* Get(const SpriteDef& def, Vec2 size, Vec2 scale, float ppuMultiplier, Vec2 offset);

    // The frame's draws are done; trims the cache to its bounds.
    void EndFrame() { _entries.EndFrame(); }
    void Clear() { _entries.Clear(); }
    std::size_t Size() const { return _entries.Size(); }
    // Bytes of the textures held.
    std::size_t Bytes() const { return _entries.Bytes(); }

private:
    struct Key {
        const SpriteDef* def = nullptr;
        float width = 0, height = 0, scaleX = 0, scaleY = 0, ppuMultiplier = 0, offsetX = 0, offsetY = 0;
        auto operator<=>(const Key&) const = default;
    };
    SDL_Renderer* _renderer;
    TextureLru<Key, ShapeTexture> _entries{kCapacity, kMaxBytes};
    std::uint64_t _sprites = 0;  // SpriteLibrary generation the entries belong to
};

}  // namespace engine::render
