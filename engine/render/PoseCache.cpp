#include "engine/render/PoseCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Offscreen.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/SpriteShape.h"
#include "engine/render/TextureLedger.h"

namespace engine::render {

const PoseTexture* PoseCache::Get(const std::vector<media::DrawnShape>& pose, float unitScale, Vec2 scale, float ppu,
                                  Vec2 offset, Color color) {
    if (!(scale.x > 0) || !(scale.y > 0) || !(unitScale > 0)) return nullptr;
    Key key{pose, unitScale, scale.x, scale.y, ppu, offset.x, offset.y, color.r, color.g, color.b, color.a};
    if (auto* e = _entries.Find(key)) return &e->info;

    // The mesh in pixels, x right and y down from the origin's pixel.
    const Mesh m = PoseMesh(pose, unitScale, [color](Vec2) { return color; }, ppu);
    PoseTexture t;
    if (m.empty()) return &_entries.Insert(std::move(key), nullptr, 0, t).info;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    std::vector<SDL_Vertex> verts(m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const Vec2 p{offset.x + scale.x * m.vertices[i].pos.x, offset.y - scale.y * m.vertices[i].pos.y};
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        verts[i] = {{p.x, p.y}, ToSdlColor(m.vertices[i].color), {0, 0}};
    }
    if (!(maxX - minX < static_cast<float>(kMaxSide)) || !(maxY - minY < static_cast<float>(kMaxSide))) return nullptr;
    t.left = static_cast<int>(std::floor(minX));
    t.top = static_cast<int>(std::floor(minY));
    t.width = std::max(1, static_cast<int>(std::ceil(maxX)) - t.left);
    t.height = std::max(1, static_cast<int>(std::ceil(maxY)) - t.top);
    for (SDL_Vertex& v : verts) {
        v.position.x -= static_cast<float>(t.left);
        v.position.y -= static_cast<float>(t.top);
    }

    SDL_Surface* surface = DrawOffscreen(t.width, t.height, nullptr, verts.data(), static_cast<int>(verts.size()),
                                         m.indices.data(), static_cast<int>(m.indices.size()));
    SDL_Texture* texture = surface ? TextureLedger::CreateFromSurface(_renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("[Render] cannot draw a skeleton pose ({}x{}): {}", t.width, t.height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const std::size_t bytes = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
    auto& placed = _entries.Insert(std::move(key), texture, bytes, t);
    placed.info.texture = placed.texture;
    placed.info.id = placed.id;
    return &placed.info;
}

}  // namespace engine::render
