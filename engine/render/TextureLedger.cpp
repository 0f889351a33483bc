/*
 * Wraps SDL's texture creation and destruction to keep a running byte total, measuring each
 * texture the same way when it is made and when it goes.
 */
#include "engine/render/TextureLedger.h"

namespace engine::render {
namespace {
std::int64_t g_live = 0;

std::int64_t BytesOf(SDL_Texture* texture) {
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0) return 0;
    // Widened before multiplying, so large sizes do not overflow int. 256 x 128 at 4 bytes adds
    // 131072.
    return static_cast<std::int64_t>(w) * h * SDL_BYTESPERPIXEL(format);
}
}  // namespace

SDL_Texture* TextureLedger::CreateFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) g_live += BytesOf(texture);
    return texture;
}

SDL_Texture* TextureLedger::Create(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
    if (texture) g_live += BytesOf(texture);
    return texture;
}

void TextureLedger::Destroy(SDL_Texture* texture) {
    if (!texture) return;
    // Measured first, because the texture cannot be queried once destroyed.
    g_live -= BytesOf(texture);
    SDL_DestroyTexture(texture);
}

std::int64_t TextureLedger::LiveBytes() { return g_live; }

}  // namespace engine::render
