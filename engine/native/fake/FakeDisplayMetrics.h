#pragma once
// Test stand-in for the display: a phone-sized screen unless the test sets
// other values; the tablet test follows the size unless forced.

#include <optional>

#include "engine/native/DisplayMetrics.h"

namespace engine::native {

class FakeDisplayMetrics : public IDisplayMetrics {
public:
    int width = 1080;
    int height = 2400;
    PixelRect safeArea{0, 0, 1080, 2400};
    int statusBarHeight = 0;
    float density = 2.625f;
    std::optional<bool> tablet;  // unset: from the size and density

    int Width() const override { return width; }
    int Height() const override { return height; }
    PixelRect SafeArea() const override { return safeArea; }
    int StatusBarHeight() const override { return statusBarHeight; }
    float Density() const override { return density; }
    bool IsTablet() const override {
        ++tabletChecks;
        return tablet ? *tablet : IsTabletSize(width, height, density);
    }
    mutable int tabletChecks = 0;
};

}  // namespace engine::native
