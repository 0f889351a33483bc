#pragma once
// Textures of drawn skeleton poses (ShapeSkeleton) for one SDL renderer: a
// pose on an unrotated, opaque placement is drawn once into a picture of its
// own (Offscreen.h) and copied while it shows again, so a looping animation
// draws each of its key frames once. A placement is the pixels per unit along
// x and y, the pixels per unit of the antialiased edges, where the
// skeleton's origin falls inside its pixel, and the colour the pose is drawn
// in. Bounded like every TextureLru.
//
//   const PoseTexture* t = poses.Get(pose, 100, {0.5f, 0.5f}, 0.5f, {0.25f, 0}, Color::White());
//   // copy t->texture to (originPixelX + t->left, originPixelY + t->top), t->width x t->height

#include <SDL.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/render/TextureLru.h"

namespace engine::render {

struct PoseTexture {
    SDL_Texture* texture = nullptr;  // null: the pose covers no pixel
    std::uint64_t id = 0;
    // The texture's place from the pixel holding the skeleton's origin.
    int left = 0, top = 0;
    int width = 0, height = 0;
};

class PoseCache {
public:
    static constexpr std::size_t kCapacity = 64;
    static constexpr std::size_t kMaxBytes = 8u << 20;
    // Larger poses are not kept (callers draw them as meshes).
    static constexpr int kMaxSide = 4096;

    explicit PoseCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    PoseCache(const PoseCache&) = delete;
    PoseCache& operator=(const PoseCache&) = delete;

    // The pose, its lengths times unitScale in local units, at `scale` pixels
    // per local unit (x right, y up in local units; y down in pixels), its
    // origin `offset` (0..1 each) into its pixel, the shapes' colours times
    // `color`. nullptr when it cannot be kept.
    const PoseTexture* Get(const std::vector<media::DrawnShape>& pose, float unitScale, Vec2 scale, float ppu,
                           Vec2 offset, Color color);

    // The frame's draws are done; trims the cache to its bounds.
    void EndFrame() { _entries.EndFrame(); }
    void Clear() { _entries.Clear(); }
    std::size_t Size() const { return _entries.Size(); }
    // Bytes of the textures held.
    std::size_t Bytes() const { return _entries.Bytes(); }

private:
    struct Key {
        std::vector<media::DrawnShape> pose;
        float unitScale = 0, scaleX = 0, scaleY = 0, ppu = 0, offsetX = 0, offsetY = 0;
        float r = 0, g = 0, b = 0, a = 0;
        auto operator<=>(const Key&) const = default;
    };
    SDL_Renderer* _renderer;
    TextureLru<Key, PoseTexture> _entries{kCapacity, kMaxBytes};
};

}  // namespace engine::render
