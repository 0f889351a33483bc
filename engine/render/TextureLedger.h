#pragma once
// The bytes of every live texture the renderers made, for the memory
// readouts. Textures are made and destroyed through these calls so the
// count follows them. Main thread only.

#include <SDL.h>

#include <cstdint>

namespace engine::render {

class TextureLedger {
public:
    TextureLedger() = delete;

    // SDL_CreateTextureFromSurface, counted; nullptr when SDL cannot make it.
    static SDL_Texture* CreateFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
    // SDL_CreateTexture, counted; nullptr when SDL cannot make it.
    static SDL_Texture* Create(SDL_Renderer* renderer, Uint32 format, int access, int w, int h);
    // SDL_DestroyTexture of a counted texture; nullptr is ignored.
    static void Destroy(SDL_Texture* texture);
    // Width x height x bytes per pixel of every counted texture alive.
    static std::int64_t LiveBytes();
};

}  // namespace engine::render
