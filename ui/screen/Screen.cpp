/*
 * Holds one lazily captured set of display values behind static accessors. Every size and strip
 * getter or setter goes through Captured, which runs Capture if that has not happened yet; density
 * has its own cache.
 */
#include "ui/screen/Screen.h"

#include <optional>

#include "engine/native/DisplayMetrics.h"
#include "services/device/StatusBarWrapper.h"

namespace lm {
namespace {
struct Values {
    bool captured = false;
    float width = 0, height = 0, top = 0, bottom = 0;
    std::optional<float> density;
};
Values& V() {
    static Values v;
    return v;
}
Values& Captured() {
    if (!V().captured) Screen::Capture();
    return V();
}
}  // namespace

void Screen::Capture() {
    // Comes first because the bar height is asked for below.
    StatusBarWrapper::Initialize();
    const engine::native::IDisplayMetrics& display = engine::native::DisplayMetrics();
    const engine::native::PixelRect safe = display.SafeArea();
    Values& v = V();
    v.captured = true;
    v.height = static_cast<float>(display.Height());
    v.width = static_cast<float>(display.Width());
    v.bottom = safe.y;
    v.top = static_cast<float>(StatusBarWrapper::BarHeight());
    // The safe area's y counts from the bottom: height 2400, y 60 and safe height 2240 leave 2400
    // - 2300 = 100 at the top.
    if (v.top == 0.0f) v.top = v.height - (safe.y + safe.height);
}

float Screen::ScreenWidth() { return Captured().width; }
float Screen::ScreenHeight() { return Captured().height; }
float Screen::TopOffset() { return Captured().top; }
float Screen::BottomOffset() { return Captured().bottom; }
// Capturing before the write keeps a later first read from overwriting the value set; an explicit
// Capture call still replaces it.
void Screen::SetScreenWidth(float value) { Captured().width = value; }
void Screen::SetScreenHeight(float value) { Captured().height = value; }
void Screen::SetTopOffset(float value) { Captured().top = value; }
void Screen::SetBottomOffset(float value) { Captured().bottom = value; }

float Screen::Density() {
    Values& v = V();
    if (!v.density) v.density = engine::native::DisplayMetrics().Density();
    return *v.density;
}

bool Screen::IsTablet() { return engine::native::DisplayMetrics().IsTablet(); }

}  // namespace lm
