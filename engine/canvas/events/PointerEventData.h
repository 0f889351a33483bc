#pragma once
// What a pointer event handler is told. Positions are screen pixels
// (top-left origin, y down; see Display.h).

#include <optional>

#include "engine/canvas/CanvasDrawList.h"
#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"

namespace engine {

class PointerEventData {
public:
    Vec2 position;       // where the pointer is now
    Vec2 delta;          // movement since the previous pointer event
    Vec2 pressPosition;  // where the current press began
    bool dragging = false;
    // The release will click the pressed object (cleared when a drag on another object takes the press).
    bool eligibleForClick = false;
    // A potential-drag handler may clear it so that dragging starts with the first move.
    bool useDragThreshold = true;

    // What the pointer is over now, and what it was over when the press began.
    std::optional<RaycastHit> currentRaycast;
    std::optional<RaycastHit> pressRaycast;

    Object* pointerEnter() const { return _enter.Get(); }
    Object* pointerPress() const { return _press.Get(); }
    Object* pointerDrag() const { return _drag.Get(); }
    // The object under the pointer (the hit graphic's object), or none.
    Object* currentObject() const { return _current.Get(); }

private:
    friend class PointerDispatch;
    Weak<Object> _enter;
    Weak<Object> _press;
    Weak<Object> _rawPress;
    Weak<Object> _drag;
    Weak<Object> _current;
};

}  // namespace engine
