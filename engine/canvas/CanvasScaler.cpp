/*
 * Works out the pixels-per-unit factor of a canvas from the display size and a reference
 * resolution. Changing the reference, or switching the component on or off, recomputes the root
 * rectangle at once through CanvasSystem.
 */
#include "engine/canvas/CanvasScaler.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Display.h"

namespace engine {

void CanvasScaler::SetReferenceResolution(Vec2 reference) {
    // Written as a negated test so that NaN sizes are refused too.
    if (!(reference.x > 0 && reference.y > 0) || reference == _reference) return;
    _reference = reference;
    Refresh();
}

float CanvasScaler::ScaleFactor() const { return ScaleFactorFor(Display::Size(), _reference); }

float CanvasScaler::ScaleFactorFor(Vec2 screenPixels, Vec2 reference) {
    if (!(reference.x > 0 && reference.y > 0) || !(screenPixels.x > 0 && screenPixels.y > 0)) return 1.0f;
    // The smaller ratio wins: 2160 x 1920 against 1080 x 1920 gives min(2, 1) = 1.
    return std::min(screenPixels.x / reference.x, screenPixels.y / reference.y);
}

void CanvasScaler::OnEnable() { Refresh(); }
void CanvasScaler::OnDisable() { Refresh(); }

void CanvasScaler::Refresh() {
    if (auto* c = GetComponent<Canvas>()) CanvasSystem::RefreshRootRect(*c);
}

}  // namespace engine
