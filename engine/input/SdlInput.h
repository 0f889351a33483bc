#pragma once
// SDL's mouse and touch events become the engine's one pointer
// (engine::PointerInput), in the drawable's pixels.
//
// The left mouse button presses; motion moves (hover included); leaving the
// window leaves. The first finger down is the pointer until it lifts, then
// the pointer leaves; other fingers are ignored. The mouse events SDL makes
// up from touches (which == SDL_TOUCH_MOUSEID) are ignored, so a touch is
// seen once.

#include <SDL.h>

namespace engine::input {

class SdlInput {
public:
    // Drawable pixels per window point, for mouse positions (high-DPI windows).
    static void SetPixelRatio(float x, float y);
    // Feeds one event; true when it was a pointer event that was used.
    static bool Handle(const SDL_Event& e);
    // Forgets the finger being followed.
    static void Reset();
};

}  // namespace engine::input
