/*
 * Turns a sprite shape at one exact pixel placement into a texture once, and hands out the stored
 * entry after that. On a miss, Get builds the shape's mesh and has it rasterised; during that call
 * FindCore scans the finished surface for a plain rectangle that can be drawn as a fill. The
 * place, size and core then go into the LRU store together with the texture.
 */
#include "engine/render/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Offscreen.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteShape.h"

namespace engine::render {
namespace {

// The largest band around the centre whose pixels all have the centre's
// colour, when that colour is opaque and the band is worth filling.
void FindCore(SDL_Surface* s, ShapeTexture& t) {
    const int w = s->w, h = s->h;
    auto at = [s](int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * s->pitch)[x];
    };
    const int cx = w / 2, cy = h / 2;
    const Uint32 c = at(cx, cy);
    if ((c >> 24) != 255) return;
    // The run of the colour through the centre column, in one row.
    auto run = [&](int y, int& l, int& r) {
        if (at(cx, y) != c) return false;
        l = cx;
        r = cx + 1;
        while (l > 0 && at(l - 1, y) == c) --l;
        while (r < w && at(r, y) == c) ++r;
        return true;
    };
    int left = 0, right = w, bestArea = 0;
    // The band grows by one row up and one down per step: with h = 100 it covers row 50, then rows
    // 49 to 51. Its columns can only narrow as it gets taller, so the area may peak early and the
    // best band is kept.
    for (int y0 = cy, y1 = cy + 1; y0 >= 0 && y1 <= h; --y0, ++y1) {
        int l0 = 0, r0 = 0, l1 = 0, r1 = 0;
        if (!run(y0, l0, r0) || !run(y1 - 1, l1, r1)) break;
        left = std::max({left, l0, l1});
        right = std::min({right, r0, r1});
        if (right <= left) break;
        const int area = (right - left) * (y1 - y0);
        if (area > bestArea) {
            bestArea = area;
            t.core = {left, y0, right - left, y1 - y0};
        }
    }
    // Small cores cost more commands than they save.
    if (bestArea < 256 || bestArea * 4 < w * h) {
        t.core = {};
        return;
    }
    t.coreColor = {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c), 255};
}

}  // namespace

const ShapeTexture* ShapeCache::Get(const SpriteDef& def, Vec2 size, Vec2 scale, float ppuMultiplier, Vec2 offset) {
    // Keys hold the address of a SpriteDef, so entries of an older generation must go before the
    // lookup.
    if (_sprites != SpriteLibrary::Generation()) {
        Clear();
        _sprites = SpriteLibrary::Generation();
    }
    if (size.x <= 0 || size.y <= 0 || scale.x <= 0 || scale.y <= 0) return nullptr;
    const Key key{&def, size.x, size.y, scale.x, scale.y, ppuMultiplier, offset.x, offset.y};
    if (auto* e = _entries.Find(key)) return &e->info;

    // The mesh in pixels, x right and y down from the corner's pixel.
    Mesh m;
    // The mesh takes a single density, the geometric mean: scales of 2 and 0.5 give 1.
    const float ppu = std::sqrt(scale.x * scale.y);
    AddSpriteShape(m, def, {0, -size.y, size.x, size.y}, ppuMultiplier, ppu, true,
                   [](Vec2) { return Color::White(); });
    ShapeTexture t;
    // An empty shape is stored too, with no texture and 0 bytes, so the next call finds it without
    // building the mesh again.
    if (m.empty()) return &_entries.Insert(key, nullptr, 0, t).info;
    const MeshTexture drawn =
        DrawMeshTexture(_renderer, m, scale, offset, kMaxSide, [&t](SDL_Surface* surface) { FindCore(surface, t); });
    // Nothing is stored here, so each further call for this placement builds the mesh again.
    if (drawn.tooLarge) return nullptr;
    t.left = drawn.bounds.x;
    t.top = drawn.bounds.y;
    t.width = drawn.bounds.w;
    t.height = drawn.bounds.h;
    SDL_Texture* texture = drawn.texture;
    if (!texture) {
        Log::Error("[Render] cannot draw the shape of '{}' ({}x{}): {}", def.name, t.width, t.height, SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
    auto& placed = _entries.Insert(key, texture, bytes, t);
    // The id exists only after Insert, so the info is completed inside the entry.
    placed.info.texture = placed.texture;
    placed.info.id = placed.id;
    return &placed.info;
}

}  // namespace engine::render
