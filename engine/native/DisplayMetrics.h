#pragma once
// The display as the UI sees it: size in pixels, the safe area, the status
// bar's height, the density factor (pixels per density-independent pixel) and
// the tablet test. On the desktop the window is the display: the safe area is
// the whole window and there is no status bar.

#include <memory>

namespace engine::native {

// A rectangle in pixels with its origin at the bottom left.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A tablet has a shortest side of at least 600 density-independent pixels.
bool IsTabletSize(int widthPx, int heightPx, float density);

class IDisplayMetrics {
public:
    virtual ~IDisplayMetrics() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual PixelRect SafeArea() const = 0;
    virtual int StatusBarHeight() const = 0;
    virtual float Density() const = 0;
    virtual bool IsTablet() const = 0;
};

IDisplayMetrics& DisplayMetrics();
void SetDisplayMetrics(std::shared_ptr<IDisplayMetrics> metrics);

class DesktopDisplayMetrics : public IDisplayMetrics {
public:
    explicit DesktopDisplayMetrics(int width = 540, int height = 960, float density = 1.0f);
    // The program reports its window's drawable size and pixel ratio.
    void SetWindow(int width, int height, float density = 1.0f);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    PixelRect SafeArea() const override;
    int StatusBarHeight() const override { return 0; }
    float Density() const override { return _density; }
    bool IsTablet() const override { return IsTabletSize(_width, _height, _density); }

private:
    int _width, _height;
    float _density;
};

}  // namespace engine::native
