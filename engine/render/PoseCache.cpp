/*
 * Looks a drawn skeleton pose up in an LRU of textures and, on a miss, builds the pose's mesh,
 * draws it into a new texture and stores that under the full set of inputs. A null result leaves
 * the drawing to the caller, while an entry whose texture is null means the pose has nothing to
 * draw.
 */
#include "engine/render/PoseCache.h"

#include "engine/core/Log.h"
#include "engine/render/Offscreen.h"
#include "engine/render/SkeletonMesh.h"

namespace engine::render {

const PoseTexture* PoseCache::Get(const std::vector<media::DrawnShape>& pose, float unitScale, Vec2 scale, float ppu,
                                  Vec2 offset, Color color) {
    // The comparisons are negated so that NaN is turned away along with zero and negative values.
    if (!(scale.x > 0) || !(scale.y > 0) || !(unitScale > 0)) return nullptr;
    Key key{pose, unitScale, scale.x, scale.y, ppu, offset.x, offset.y, color.r, color.g, color.b, color.a};
    if (auto* e = _entries.Find(key)) return &e->info;

    // The mesh in pixels, x right and y down from the origin's pixel.
    const Mesh m = PoseMesh(pose, unitScale, [color](Vec2) { return color; }, ppu);
    PoseTexture t;
    if (m.empty()) return &_entries.Insert(std::move(key), nullptr, 0, t).info;
    const MeshTexture drawn = DrawMeshTexture(_renderer, m, scale, offset, kMaxSide);
    if (drawn.tooLarge) return nullptr;
    t.left = drawn.bounds.x;
    t.top = drawn.bounds.y;
    t.width = drawn.bounds.w;
    t.height = drawn.bounds.h;
    SDL_Texture* texture = drawn.texture;
    if (!texture) {
        Log::Error("[Render] cannot draw a skeleton pose ({}x{}): {}", t.width, t.height, SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
    auto& placed = _entries.Insert(std::move(key), texture, bytes, t);
    // Known only once the entry exists, so they are filled in after Insert.
    placed.info.texture = placed.texture;
    placed.info.id = placed.id;
    return &placed.info;
}

}  // namespace engine::render
