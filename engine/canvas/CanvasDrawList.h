#pragma once
// What the renderer draws and the pointer hits: every canvas's graphics in
// draw order, with their placement and effective colour.
//
// Layers: a root canvas and every nested canvas with override sorting form a
// layer; a nested canvas without it stays in its parent's layer. Layers draw
// by sorting order, then hierarchy order (scenes in load order, then depth
// first); inside a layer graphics draw depth first. Hidden things (inactive
// objects, disabled components, disabled canvases with all below them,
// destroyed objects) are left out.
//
// Raycast walks the same order from the top: the first graphic under the
// point that is a raycast target, on a canvas whose GraphicRaycaster is
// enabled, under canvas groups that block raycasts and inside every mask above
// it, is hit. Colour alpha plays no part, so an alpha-0 target blocks.

#include <array>
#include <optional>
#include <vector>

#include "engine/canvas/Geometry.h"

namespace engine {

class Canvas;
class Graphic;
class GradientEffect;
class Object;
class RectTransform;

// A Mask's shape that clips an item: the mask's graphic and its placement.
struct CanvasMaskRef {
    const Graphic* graphic = nullptr;
    Affine2D localToWorld;
    Rect rect;
};

struct CanvasDrawItem {
    Graphic* graphic = nullptr;
    RectTransform* rectTransform = nullptr;
    Canvas* canvas = nullptr;  // the nearest canvas above the graphic
    Affine2D localToWorld;
    Rect rect;  // local rectangle
    // Lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> worldCorners{};
    std::array<Vec2, 4> screenCorners{};
    float inheritedAlpha = 1;  // product of the canvas groups above
    // Colour x tint, with alpha also x inheritedAlpha: what to draw with.
    Color color;
    // The RectMask2D clip in screen pixels: x, y is the top-left corner.
    std::optional<Rect> clipScreen;
    std::vector<CanvasMaskRef> masks;  // outermost first
    const GradientEffect* gradient = nullptr;
    // False for a Mask's own graphic with showMaskGraphic off: it clips but is not drawn.
    bool visible = true;
    // Takes hits (target, raycaster on, groups block); masks are checked per point.
    bool raycastable = false;
};

struct CanvasDrawLayer {
    Canvas* canvas = nullptr;  // the canvas that sorts this layer
    Canvas* root = nullptr;
    int sortingOrder = 0;
    std::vector<CanvasDrawItem> items;
};

struct RaycastHit {
    Object* object = nullptr;  // the graphic's object
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    Vec2 screenPosition;
};

class CanvasDrawList {
public:
    // All layers in draw order (bottom first).
    static std::vector<CanvasDrawLayer> Build();
    // The topmost hit at a screen point, or none.
    static std::optional<RaycastHit> Raycast(Vec2 screenPoint);
    // Every hit at a screen point, topmost first.
    static std::vector<RaycastHit> RaycastAll(Vec2 screenPoint);
};

}  // namespace engine
