/*
 * Rasterises triangles in software into a surface with straight alpha and turns meshes into
 * textures. DrawMeshTexture runs the whole path: PlaceInPixels moves the mesh to its own pixel
 * origin, DrawOffscreen draws it and divides the coverage out of the colours, and the result is
 * uploaded and freed. Failure shows as a null surface or texture.
 */
#include "engine/render/Offscreen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/SpriteShape.h"
#include "engine/render/TextureLedger.h"

namespace engine::render {
namespace {

// Colours blended over transparent black come out multiplied by their
// coverage; divide it out again.
void Unpremultiply(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 v = row[x];
            const Uint32 a = v >> 24;
            // Alpha 0 would divide by zero and has no colour to recover; at 255 the colour is
            // already right.
            if (a == 0 || a == 255) continue;
            // Rounds to nearest: 64 at alpha 128 becomes (16320 + 64) / 128 = 128. The cap catches
            // a channel that rounding left above its alpha.
            auto ch = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (ch((v >> 16) & 0xFF) << 16) | (ch((v >> 8) & 0xFF) << 8) | ch(v & 0xFF);
        }
    }
}

}  // namespace

PixelMesh PlaceInPixels(const Mesh& mesh, Vec2 scale, Vec2 offset) {
    PixelMesh out;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    out.vertices.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec2 p{offset.x + scale.x * mesh.vertices[i].pos.x, offset.y - scale.y * mesh.vertices[i].pos.y};
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        out.vertices[i] = {{p.x, p.y}, ToSdlColor(mesh.vertices[i].color), {0, 0}};
    }
    // Without vertices the limits still hold their huge start values, which must not be cast to
    // int.
    if (out.vertices.empty()) return out;
    SDL_Rect& b = out.bounds;
    // Rounds outwards: x from 3.2 to 7.5 gives b.x 3 and width 5. A flat mesh still gets one
    // pixel.
    b.x = static_cast<int>(std::floor(minX));
    b.y = static_cast<int>(std::floor(minY));
    b.w = std::max(1, static_cast<int>(std::ceil(maxX)) - b.x);
    b.h = std::max(1, static_cast<int>(std::ceil(maxY)) - b.y);
    // The shift is by whole pixels, so 3.2 becomes 0.2 and the edges cover pixels as they would in
    // place.
    for (SDL_Vertex& v : out.vertices) {
        v.position.x -= static_cast<float>(b.x);
        v.position.y -= static_cast<float>(b.y);
    }
    return out;
}

SDL_Surface* DrawOffscreen(int w, int h, SDL_Surface* texture, const SDL_Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_Renderer* raster = SDL_CreateSoftwareRenderer(out);
    if (!raster) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    SDL_Texture* tex = texture ? SDL_CreateTextureFromSurface(raster, texture) : nullptr;
    bool ok = !texture || tex;
    if (ok) {
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // Used for triangles without a texture; textured ones follow the texture's own mode.
        SDL_SetRenderDrawBlendMode(raster, SDL_BLENDMODE_BLEND);
        ok = SDL_RenderGeometry(raster, tex, vertices, vertexCount, indices, indexCount) == 0;
        // SDL may queue drawing, so it is flushed before the surface's pixels are read.
        SDL_RenderFlush(raster);
    }
    // The texture belongs to the renderer and goes first; the surface outlives both.
    if (tex) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(raster);
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    Unpremultiply(out);
    return out;
}

MeshTexture DrawMeshTexture(SDL_Renderer* renderer, const Mesh& mesh, Vec2 scale, Vec2 offset, int maxSide,
                            const std::function<void(SDL_Surface*)>& inspect) {
    const PixelMesh pixels = PlaceInPixels(mesh, scale, offset);
    MeshTexture out;
    out.bounds = pixels.bounds;
    // Checked before any surface is allocated; the caller still gets the bounds.
    if (out.bounds.w > maxSide || out.bounds.h > maxSide) {
        out.tooLarge = true;
        return out;
    }
    SDL_Surface* surface =
        DrawOffscreen(out.bounds.w, out.bounds.h, nullptr, pixels.vertices.data(),
                      static_cast<int>(pixels.vertices.size()), mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    if (!surface) return out;
    // The surface is freed right after the upload, so inspect must not keep the pointer. Changes
    // it makes to the pixels end up in the texture.
    if (inspect) inspect(surface);
    out.texture = TextureLedger::CreateFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    return out;
}

}  // namespace engine::render
