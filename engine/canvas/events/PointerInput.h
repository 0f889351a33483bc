#pragma once
// The one pointer (mouse or first finger) and its event dispatch.
//
// The platform layer (or a test) calls Down, Move and Up with positions in
// screen pixels: the window's own coordinates, origin at the top-left corner,
// y down (see Display.h). Calls are queued and dispatched in order during the
// next frame's input phase: each raycasts the canvases (CanvasDrawList) and
// sends enter, exit, down, up, click and drag events (EventHandlers.h).
//
// The pointer behaves as a mouse: hover (enter and exit) follows Move also
// while nothing is pressed, and stays after a release. A touch platform calls
// Leave after each Up so that a lifted finger hovers nothing.
//
// Press capture: up, click and the drag events go to the objects chosen when
// the press began, wherever the pointer is. A release clicks the pressed
// object only when it is still the click handler under the pointer and no
// drag on another object took the press; so a press clicks at most once, also
// when it turned into a drag, and a drag off a button and back still clicks.
// Dragging begins once the pointer has moved DragThreshold pixels from the
// press (or at the first move when a potential-drag handler turns the
// threshold off).

#include <optional>

#include "engine/canvas/CanvasDrawList.h"
#include "engine/canvas/Geometry.h"
#include "engine/canvas/events/PointerEventData.h"

namespace engine {

class Selectable;

class PointerInput {
public:
    // A Down while the pointer is held only moves it; an Up without a press only moves it.
    static void Down(Vec2 screen);
    static void Move(Vec2 screen);
    static void Up(Vec2 screen);
    static void Down(float x, float y) { Down(Vec2{x, y}); }
    static void Move(float x, float y) { Move(Vec2{x, y}); }
    static void Up(float x, float y) { Up(Vec2{x, y}); }
    // Down and Up at one point.
    static void Tap(Vec2 screen);
    // The pointer left the window: everything hovered gets its exit.
    static void Leave();

    // State as of the events dispatched so far.
    static Vec2 Position();
    static bool IsHeld();
    // The pointer went down (or up) in this frame's input phase.
    static bool WentDownThisFrame();
    static bool WentUpThisFrame();
    static const PointerEventData& Data();

    // Pixels the pointer must move from the press before dragging begins (10 at start).
    static float DragThreshold();
    static void SetDragThreshold(float pixels);

    // The selected selectable: set by a press on an interactable selectable,
    // cleared by a press on anything that has no selectable.
    static Selectable* Selected();
    static void SetSelected(Selectable* selectable);

    static bool HasQueuedInput();
    // The frame's input phase: clears the per-frame flags, then dispatches the queue.
    static void ProcessFrame();
    // Dispatches what is queued now.
    static void ProcessQueued();
    // Forgets the pointer, the queue and the selection (no events are sent).
    static void Reset();
};

}  // namespace engine
