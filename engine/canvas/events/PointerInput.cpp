/*
 * Queues pointer actions and later turns them into enter, exit, down, up, click and drag events.
 * Down, Move, Up, Tap and Leave only append to the queue; ProcessFrame resets the per-frame flags
 * and drains it in order. Presses and releases first pass through DoMove, which refreshes
 * position, raycast, hover and drag. The steps share one InputState, and its event data is the
 * object handed to handlers. Targets are weak references, read again after callbacks, because a
 * handler may destroy them.
 */
#include "engine/canvas/events/PointerInput.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <vector>

#include "engine/canvas/CanvasUpdate.h"
#include "engine/canvas/events/EventHandlers.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Log.h"

namespace engine {

// Reaches the targets kept in the event data.
class PointerDispatch {
public:
    static Weak<Object>& enter(PointerEventData& d) { return d._enter; }
    static Weak<Object>& press(PointerEventData& d) { return d._press; }
    static Weak<Object>& rawPress(PointerEventData& d) { return d._rawPress; }
    static Weak<Object>& drag(PointerEventData& d) { return d._drag; }
    static Weak<Object>& current(PointerEventData& d) { return d._current; }
};

namespace {

enum class Kind { Down, Move, Up, Leave };
struct Queued {
    Kind kind;
    Vec2 pos;
};

struct InputState {
    std::deque<Queued> queue;
    PointerEventData data;
    bool hasPosition = false;
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
    float threshold = 10.0f;
    // Objects that were sent an enter and not yet an exit, so ancestors still get their exit when
    // the entered object itself is gone.
    std::vector<Weak<Object>> hovered;
    Weak<Selectable> selected;
};
InputState& S() {
    static InputState s;
    return s;
}

template <typename I>
bool Handles(const Object* o) {
    for (auto& c : o->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// Sends the event to every active, enabled handler on the target.
template <typename I>
bool Execute(Object* target, void (I::*fn)(PointerEventData&)) {
    if (!target) return false;
    // Handlers may add or remove components, so the loop runs over weak copies and checks each one
    // again just before its call.
    std::vector<Weak<Component>> comps;
    for (auto& c : target->Components()) comps.emplace_back(c.get());
    bool handled = false;
    for (auto& w : comps) {
        Component* c = w.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto* h = dynamic_cast<I*>(c);
        if (!h) continue;
        // Set before the call, so a handler that throws still counts as having handled the event.
        // The exception is logged and the remaining handlers run.
        handled = true;
        try {
            (h->*fn)(S().data);
        } catch (const std::exception& e) {
            Log::Error("[PointerInput] {} on '{}' failed: {}", c->TypeName(), target->Path(), e.what());
        } catch (...) {
            Log::Error("[PointerInput] {} on '{}' failed with an unknown exception", c->TypeName(), target->Path());
        }
    }
    return handled;
}

// The first object from o upwards that handles I.
template <typename I>
Object* HandlerFor(Object* o) {
    for (; o; o = o->Parent())
        if (Handles<I>(o)) return o;
    return nullptr;
}

template <typename I>
Object* ExecuteHierarchy(Object* o, void (I::*fn)(PointerEventData&)) {
    Object* target = HandlerFor<I>(o);
    if (target) Execute<I>(target, fn);
    return target;
}

// The nearest object that is an ancestor of both, or one of the two if it lies above the other.
// Null means separate trees.
Object* CommonRoot(Object* a, Object* b) {
    if (!a || !b) return nullptr;
    for (Object* x = a; x; x = x->Parent())
        for (Object* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

void EraseHovered(Object* o) {
    auto& h = S().hovered;
    h.erase(std::remove_if(h.begin(), h.end(), [o](const Weak<Object>& w) { return !w.Alive() || w.Get() == o; }),
            h.end());
}

void EnterExit(Object* target) {
    auto& d = S().data;
    if (!target || !PointerDispatch::enter(d).Get()) {
        // With no new target, or with the old one destroyed, there is no chain to compare, so
        // whatever was entered is exited. The list is copied and emptied first because handlers
        // run inside the loop.
        auto hovered = S().hovered;
        S().hovered.clear();
        for (auto& w : hovered) Execute<IPointerExitHandler>(w.Get(), &IPointerExitHandler::OnPointerExit);
        if (!target) {
            PointerDispatch::enter(d).Reset();
            return;
        }
    }
    if (PointerDispatch::enter(d).Get() == target) return;
    // Only objects below the shared ancestor are told. Moving between two buttons of one panel
    // exits the first and enters the second, and the panel hears nothing. If the old target is
    // gone this is null, and the whole new chain is entered.
    Object* common = CommonRoot(PointerDispatch::enter(d).Get(), target);
    if (Object* old = PointerDispatch::enter(d).Get()) {
        // The chain is collected before any call, since a handler could reparent or destroy
        // objects along it.
        std::vector<Weak<Object>> chain;
        for (Object* t = old; t && t != common; t = t->Parent()) chain.emplace_back(t);
        for (auto& w : chain) {
            Object* t = w.Get();
            if (!t) continue;
            Execute<IPointerExitHandler>(t, &IPointerExitHandler::OnPointerExit);
            EraseHovered(t);
        }
    }
    // Stored between the two passes: exit handlers still see the old target in pointerEnter(),
    // enter handlers the new one.
    PointerDispatch::enter(d) = target;
    std::vector<Weak<Object>> chain;
    for (Object* t = target; t && t != common; t = t->Parent()) chain.emplace_back(t);
    for (auto& w : chain) {
        Object* t = w.Get();
        if (!t) continue;
        Execute<IPointerEnterHandler>(t, &IPointerEnterHandler::OnPointerEnter);
        S().hovered.emplace_back(t);
    }
}

void Raycast(Vec2 pos) {
    auto& d = S().data;
    d.currentRaycast = CanvasDrawList::Raycast(pos);
    PointerDispatch::current(d) = d.currentRaycast ? d.currentRaycast->object : nullptr;
}

void DoDrag() {
    auto& d = S().data;
    Object* drag = PointerDispatch::drag(d).Get();
    // A move that goes nowhere neither starts nor continues a drag.
    if (!S().held || !drag || (d.delta.x == 0 && d.delta.y == 0)) return;
    if (!d.dragging) {
        const Vec2 moved = d.position - d.pressPosition;
        const float t = S().threshold;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100 and just starts the drag. The distance counts from the press, not from the last
        // move.
        if (!d.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= t * t) {
            Execute<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag);
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // A drag on another object takes the press away: no click.
    if (PointerDispatch::press(d).Get() != PointerDispatch::drag(d).Get()) {
        // The pressed object gets its up event now, and as press is reset below, DoUp will not
        // send it a second one.
        Execute<IPointerUpHandler>(PointerDispatch::press(d).Get(), &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        PointerDispatch::press(d).Reset();
        PointerDispatch::rawPress(d).Reset();
    }
    // Read again, as the handlers above may have destroyed the target; Execute ignores null. The
    // move that begins a drag also delivers its first OnDrag.
    Execute<IDragHandler>(PointerDispatch::drag(d).Get(), &IDragHandler::OnDrag);
}

void DoMove(Vec2 pos) {
    auto& d = S().data;
    // Needs the old position, so it comes before the assignment below. The very first position has
    // no predecessor and gives a zero delta.
    d.delta = S().hasPosition ? pos - d.position : Vec2{};
    d.position = pos;
    S().hasPosition = true;
    Raycast(pos);
    EnterExit(PointerDispatch::current(d).Get());
    DoDrag();
}

Selectable* SelectableFor(Object* o) {
    for (; o; o = o->Parent())
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

void DoDown(Vec2 pos) {
    // Brings hover and raycast up to date first, so that the press uses what lies under this very
    // point.
    DoMove(pos);
    // A second Down without an Up between counts as a move only.
    if (S().held) return;
    auto& d = S().data;
    S().held = true;
    S().wentDown = true;
    d.pressPosition = pos;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Restored for each press before the potential-drag handler runs, so a handler that clears it
    // affects this press alone.
    d.useDragThreshold = true;
    d.pressRaycast = d.currentRaycast;
    Object* over = PointerDispatch::current(d).Get();
    // A press outside the selected control drops the selection. This precedes the down event, so a
    // down handler can still select something.
    if (SelectableFor(over) != S().selected.Get()) PointerInput::SetSelected(nullptr);
    Object* pressed = ExecuteHierarchy<IPointerDownHandler>(over, &IPointerDownHandler::OnPointerDown);
    if (!pressed) pressed = HandlerFor<IPointerClickHandler>(over);
    PointerDispatch::press(d) = pressed;
    PointerDispatch::rawPress(d) = over;
    // Searched separately from the press, so a click handler inside a draggable parent can be
    // pressed while the parent is what gets dragged.
    PointerDispatch::drag(d) = HandlerFor<IDragHandler>(over);
    if (Object* drag = PointerDispatch::drag(d).Get())
        Execute<IInitializePotentialDragHandler>(drag, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void DoUp(Vec2 pos) {
    // This last move can still start a drag, and a drag on another object takes the press away, so
    // no click follows.
    DoMove(pos);
    if (!S().held) return;
    auto& d = S().data;
    S().held = false;
    S().wentUp = true;
    Object* over = PointerDispatch::current(d).Get();
    Object* press = PointerDispatch::press(d).Get();
    Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp);
    // Read again because the up handler may have destroyed the object.
    press = PointerDispatch::press(d).Get();
    // A click needs the release to lead to the same object: the first click handler from the hit
    // upwards must be the pressed one. Releasing over a neighbour sends only the up event.
    if (press && press == HandlerFor<IPointerClickHandler>(over) && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, &IPointerClickHandler::OnPointerClick);
    d.eligibleForClick = false;
    PointerDispatch::press(d).Reset();
    PointerDispatch::rawPress(d).Reset();
    // A press that never became a drag gets no end event.
    if (PointerDispatch::drag(d).Get() && d.dragging) Execute<IEndDragHandler>(PointerDispatch::drag(d).Get(), &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    PointerDispatch::drag(d).Reset();
    // Hover again from scratch, as the release may have changed what is under the pointer.
    if (over != PointerDispatch::enter(d).Get()) {
        EnterExit(nullptr);
        EnterExit(over);
    }
}

// Ends the hover only. The press, the drag target and the held flag stay, so a later Up can still
// finish them.
void DoLeave() {
    auto& d = S().data;
    d.currentRaycast.reset();
    PointerDispatch::current(d).Reset();
    EnterExit(nullptr);
}

void Enqueue(Kind k, Vec2 p) {
    detail::EnsureCanvasSystem();
    S().queue.push_back({k, p});
}

}  // namespace

void PointerInput::Down(Vec2 screen) { Enqueue(Kind::Down, screen); }
void PointerInput::Move(Vec2 screen) { Enqueue(Kind::Move, screen); }
void PointerInput::Up(Vec2 screen) { Enqueue(Kind::Up, screen); }
// Both actions normally run in one drain of the queue, after which WentDownThisFrame and
// WentUpThisFrame are both true and IsHeld is false.
void PointerInput::Tap(Vec2 screen) {
    Down(screen);
    Up(screen);
}
void PointerInput::Leave() { Enqueue(Kind::Leave, {}); }

Vec2 PointerInput::Position() { return S().data.position; }
bool PointerInput::IsHeld() { return S().held; }
bool PointerInput::WentDownThisFrame() { return S().wentDown; }
bool PointerInput::WentUpThisFrame() { return S().wentUp; }
const PointerEventData& PointerInput::Data() { return S().data; }

float PointerInput::DragThreshold() { return S().threshold; }
// Negative values become 0, and then any movement starts a drag.
void PointerInput::SetDragThreshold(float pixels) { S().threshold = std::max(0.0f, pixels); }

Selectable* PointerInput::Selected() { return S().selected.Get(); }

void PointerInput::SetSelected(Selectable* selectable) {
    Selectable* old = S().selected.Get();
    if (old == selectable) return;
    // Stored before the callbacks, so Selected() already returns the new control inside
    // OnDeselect.
    S().selected = selectable;
    if (old) old->OnDeselect();
    if (selectable) selectable->OnSelect();
}

bool PointerInput::HasQueuedInput() { return !S().queue.empty(); }

// The flags are cleared here and not in ProcessQueued, so draining the queue again within a frame
// keeps what was recorded earlier.
void PointerInput::ProcessFrame() {
    S().wentDown = false;
    S().wentUp = false;
    ProcessQueued();
}

void PointerInput::ProcessQueued() {
    while (!S().queue.empty()) {
        // Copied and removed before it is handled, so a handler may queue more input or call
        // Reset. Input added that way runs in this same loop.
        Queued q = S().queue.front();
        S().queue.pop_front();
        switch (q.kind) {
            case Kind::Down: DoDown(q.pos); break;
            case Kind::Move: DoMove(q.pos); break;
            case Kind::Up: DoUp(q.pos); break;
            case Kind::Leave: DoLeave(); break;
        }
    }
}

// Drops the state silently: no exit, up, end-drag or deselect is sent. The drag threshold is kept.
void PointerInput::Reset() {
    auto& s = S();
    s.queue.clear();
    s.data = PointerEventData{};
    s.hasPosition = false;
    s.held = false;
    s.wentDown = false;
    s.wentUp = false;
    s.hovered.clear();
    s.selected.Reset();
}

}  // namespace engine
