#pragma once
// Whether a tap on an object would reach it, as scripts and tests aim taps.
//
// A tap aims at the centre of the object's rectangle. It reaches the object
// when the canvas raycast there (CanvasDrawList::Raycast) hits the object or
// something inside it, so nothing above takes the tap, and every Selectable
// on the object and on the hit is enabled and interactable. Placement is the
// current one: run Canvas::ForceUpdateCanvases first when layout may be due.

#include <optional>

#include "engine/canvas/Geometry.h"

namespace engine {

class Object;

class TapReach {
public:
    // The centre of the object's rectangle in screen pixels; none without a RectTransform.
    static std::optional<Vec2> Centre(const Object& o);
    static bool Clickable(const Object& o);
};

}  // namespace engine
