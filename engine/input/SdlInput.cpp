/*
 * Filters SDL events, converts their positions to drawable pixels and forwards them to
 * PointerInput. The pixel ratio and the followed finger live in one static State shared by all the
 * methods. A finger is followed from its down event until its up event or Reset, and events of
 * other fingers are refused meanwhile.
 */
#include "engine/input/SdlInput.h"

#include <optional>

#include "engine/canvas/Display.h"
#include "engine/canvas/events/PointerInput.h"

namespace engine::input {
namespace {
struct State {
    float ratioX = 1, ratioY = 1;
    std::optional<SDL_FingerID> finger;
};
State& S() {
    static State s;
    return s;
}
// With a ratio of 2, window point (100, 50) becomes pixel (200, 100).
Vec2 MousePoint(int x, int y) { return {static_cast<float>(x) * S().ratioX, static_cast<float>(y) * S().ratioY}; }
// SDL gives finger positions as fractions of the window: 0.5 on a display 1920 wide is 960.
Vec2 FingerPoint(const SDL_TouchFingerEvent& f) {
    return {f.x * static_cast<float>(Display::Width()), f.y * static_cast<float>(Display::Height())};
}
}  // namespace

void SdlInput::SetPixelRatio(float x, float y) {
    // A zero or negative ratio counts as 1, so positions never collapse or flip.
    S().ratioX = x > 0 ? x : 1;
    S().ratioY = y > 0 ? y : 1;
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            PointerInput::Down(MousePoint(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            PointerInput::Up(MousePoint(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            PointerInput::Move(MousePoint(e.motion.x, e.motion.y));
            return true;
        case SDL_WINDOWEVENT:
            // While a finger is followed, the mouse leaving the window must not end the touch.
            if (e.window.event != SDL_WINDOWEVENT_LEAVE || S().finger) return false;
            PointerInput::Leave();
            return true;
        case SDL_FINGERDOWN:
            if (S().finger) return false;
            S().finger = e.tfinger.fingerId;
            PointerInput::Down(FingerPoint(e.tfinger));
            return true;
        case SDL_FINGERMOTION:
            if (!S().finger || *S().finger != e.tfinger.fingerId) return false;
            PointerInput::Move(FingerPoint(e.tfinger));
            return true;
        case SDL_FINGERUP:
            if (!S().finger || *S().finger != e.tfinger.fingerId) return false;
            S().finger.reset();
            PointerInput::Up(FingerPoint(e.tfinger));
            // A lifted finger hovers nowhere, unlike a released mouse button, so Leave follows Up.
            PointerInput::Leave();
            return true;
        default:
            return false;
    }
}

// Sends no Up or Leave; later events of the forgotten finger are ignored until a new finger down.
void SdlInput::Reset() { S().finger.reset(); }

}  // namespace engine::input
