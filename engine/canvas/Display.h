#pragma once
// The drawing surface the canvases cover, in pixels.
//
// Screen coordinates are the window's own: origin at the top-left corner,
// x to the right, y down, in the same pixels as the pointer input. World
// coordinates (where root canvases live) are the same pixels with y up and the
// origin at the bottom-left corner, so world (x, y) is screen (x, height - y).

#include "engine/canvas/Geometry.h"
#include "engine/core/Event.h"

namespace engine {

class Display {
public:
    // The size before any call: the canvas reference resolution, 1080 x 1920.
    static int Width();
    static int Height();
    static Vec2 Size();
    // Sizes below 1 pixel are raised to 1. Raises OnResized when the size changes.
    static void SetSize(int width, int height);

    static Vec2 ScreenToWorld(Vec2 screen);
    static Vec2 WorldToScreen(Vec2 world);

    static Event<>& OnResized();
};

}  // namespace engine
