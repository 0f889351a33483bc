/*
 * Makes a tinted copy by drawing the source texture once, colour-modulated, into a new target
 * texture, and keeps it under the source's id and the colour. The renderer and the source are
 * borrowed for this, so their state is saved before and put back after, also when the copy fails.
 */
#include "engine/render/TintCache.h"

#include "engine/render/TextureLedger.h"

namespace engine::render {

SDL_Texture* TintCache::Get(SDL_Texture* texture, std::uint64_t textureId, SDL_Color rgb) {
    // Colour (255, 128, 0) packs to 0xFF8000; rgb.a is not part of the key. A hit depends on id
    // and colour alone and does not touch the texture pointer.
    const Key key{textureId, (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b};
    if (auto* e = _entries.Find(key)) return e->texture;
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0) return nullptr;
    SDL_Texture* tinted = TextureLedger::Create(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tinted) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(_renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(_renderer);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &mode);
    bool ok = SDL_SetRenderTarget(_renderer, tinted) == 0;
    if (ok) {
        // Written, not blended: the modulated pixels with their own alpha.
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetTextureColorMod(texture, rgb.r, rgb.g, rgb.b);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        ok = SDL_RenderCopy(_renderer, texture, nullptr, nullptr) == 0;
        // The target goes back first, so that the restored clip applies to the caller's target and
        // not to the copy.
        SDL_SetRenderTarget(_renderer, target);
        SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
    }
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, mode);
    if (!ok) {
        // Goes through the ledger, which counted the texture when it was created.
        TextureLedger::Destroy(tinted);
        return nullptr;
    }
    // The copy holds the source's own alpha, so it has to be blended when drawn.
    SDL_SetTextureBlendMode(tinted, SDL_BLENDMODE_BLEND);
    return _entries.Insert(key, tinted, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, {}).texture;
}

}  // namespace engine::render
