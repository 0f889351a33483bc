/*
 * Holds the window's size and density as last reported through SetWindow and derives the safe area
 * and the tablet test from them.
 */
#include "engine/native/DisplayMetrics.h"

#include <algorithm>
#include <cmath>

namespace engine::native {
namespace {
std::shared_ptr<IDisplayMetrics>& Current() {
    static std::shared_ptr<IDisplayMetrics> m = std::make_shared<DesktopDisplayMetrics>();
    return m;
}
}  // namespace

bool IsTabletSize(int widthPx, int heightPx, float density) {
    // Written as a negation so that a NaN density is refused too.
    if (widthPx <= 0 || heightPx <= 0 || !(density > 0.0f)) return false;
    // 1200 by 1920 at density 2 gives exactly 600, a tablet; 540 by 960 at density 1 does not.
    return static_cast<float>(std::min(widthPx, heightPx)) / density >= 600.0f;
}

IDisplayMetrics& DisplayMetrics() { return *Current(); }
void SetDisplayMetrics(std::shared_ptr<IDisplayMetrics> metrics) {
    Current() = metrics ? std::move(metrics) : std::make_shared<DesktopDisplayMetrics>();
}

DesktopDisplayMetrics::DesktopDisplayMetrics(int width, int height, float density) { SetWindow(width, height, density); }

void DesktopDisplayMetrics::SetWindow(int width, int height, float density) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    // A density that is zero, negative, infinite or NaN becomes 1, so later divisions have a
    // usable value.
    _density = (density > 0.0f && std::isfinite(density)) ? density : 1.0f;
}

PixelRect DesktopDisplayMetrics::SafeArea() const {
    return {0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
}

}  // namespace engine::native
