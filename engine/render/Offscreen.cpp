#include "engine/render/Offscreen.h"

#include <algorithm>
#include <cstddef>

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
            if (a == 0 || a == 255) continue;
            auto ch = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (ch((v >> 16) & 0xFF) << 16) | (ch((v >> 8) & 0xFF) << 8) | ch(v & 0xFF);
        }
    }
}

}  // namespace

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
        SDL_SetRenderDrawBlendMode(raster, SDL_BLENDMODE_BLEND);
        ok = SDL_RenderGeometry(raster, tex, vertices, vertexCount, indices, indexCount) == 0;
        SDL_RenderFlush(raster);
    }
    if (tex) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(raster);
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    Unpremultiply(out);
    return out;
}

}  // namespace engine::render
