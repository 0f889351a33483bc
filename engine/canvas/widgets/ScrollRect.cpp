/*
 * Turns drags and normalized positions into moves of the content's anchored position. OnBeginDrag
 * stores where the pointer and the content started, OnDrag derives each new position from that
 * pair, and LateUpdate corrects the content while no drag is running. ComputeBounds puts view and
 * content into the viewport's local space, and both the clamping in CalculateOffset and the
 * normalized values build on it. The content and viewport are weak references, so they are looked
 * up again on each use.
 */
#include "engine/canvas/widgets/ScrollRect.h"

#include <cmath>

#include "engine/canvas/events/PointerEventData.h"

namespace engine {

void ScrollRect::SetContent(RectTransform* c) { _content = c; }
void ScrollRect::SetViewport(RectTransform* v) { _viewport = v; }

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Returns false when there is no view or content, or the view's matrix has no inverse; callers
// then leave the content alone.
bool ScrollRect::ComputeBounds(Bounds& b) const {
    RectTransform* view = viewport();
    RectTransform* content = _content.Get();
    if (!view || !content) return false;
    b.view = view->rect();
    auto inv = view->WorldToLocalMatrix();
    if (!inv) return false;
    auto corners = content->GetWorldCorners();
    // The box around the transformed corners also covers content that is rotated or scaled
    // relative to the view.
    for (auto& c : corners) c = inv->Apply(c);
    Rect cb = Rect::Bounds(corners);
    // Content smaller than the view is treated as view-sized around its pivot.
    Vec2 size = cb.size(), center = cb.center();
    const Vec2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = b.view.size()[axis] - size[axis];
        if (excess > 0) {
            // The box grows away from the pivot side. In a view of 0..100, content at 40..100 with
            // pivot 1 has an excess of 40, so its centre moves from 70 to 50 and the box becomes
            // 0..100, with the top edge held.
            center[axis] -= excess * (pivot[axis] - 0.5f);
            size[axis] = b.view.size()[axis];
        }
    }
    b.content = Rect{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    return true;
}

// Returns the correction needed after moving the content by delta. With a view of 0..100 and
// content at -50..150, a delta of 60 gives 10..210, which leaves a gap of 10 at the low end, so
// the offset is -10. The 0.001 tolerance keeps rounding noise from causing moves.
Vec2 ScrollRect::CalculateOffset(const Bounds& b, Vec2 delta) const {
    Vec2 offset{};
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !_horizontal : !_vertical) continue;
        const float mn = b.content.min()[axis] + delta[axis];
        const float mx = b.content.max()[axis] + delta[axis];
        const float minOffset = b.view.min()[axis] - mn;
        const float maxOffset = b.view.max()[axis] - mx;
        if (minOffset < -0.001f) offset[axis] = minOffset;
        else if (maxOffset > 0.001f) offset[axis] = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Vec2 cur = content->anchoredPosition();
    // An axis that does not scroll keeps its current position, whatever the caller asked for.
    if (!_horizontal) p.x = cur.x;
    if (!_vertical) p.y = cur.y;
    if (p == cur) return;
    content->SetAnchoredPosition(p);
    _changed.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& d) {
    if (!IsActiveAndEnabled() || !_content.Get()) return;
    // From the press, so the content keeps up with the finger over the drag threshold.
    auto local = viewport()->ScreenToLocalPoint(d.pressPosition);
    if (!local) return;
    _pointerStart = *local;
    _contentStart = _content->anchoredPosition();
    // Set only once both start points are stored, since OnDrag relies on them.
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& d) {
    if (!_dragging || !IsActiveAndEnabled() || !_content.Get()) return;
    auto local = viewport()->ScreenToLocalPoint(d.position);
    if (!local) return;
    // Measured from the start of the drag rather than from the last event, so clamping does not
    // build up an error: after overshooting an end, the content moves again once the pointer comes
    // back to where it left the limit.
    Vec2 pos = _contentStart + (*local - _pointerStart);
    Bounds b;
    if (!ComputeBounds(b)) return;
    // The bounds describe the content where it is now, so the delta is the distance from there to
    // the wanted position.
    pos += CalculateOffset(b, pos - _content->anchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
    // Keep the content inside when its size or the view's changed.
    if (_dragging || !_content.Get()) return;
    Bounds b;
    if (!ComputeBounds(b)) return;
    const Vec2 offset = CalculateOffset(b, {});
    if (offset.x != 0 || offset.y != 0) SetContentPosition(_content->anchoredPosition() + offset);
}

float ScrollRect::Normalized(int axis) const {
    Bounds b;
    if (!ComputeBounds(b)) return 0.0f;
    const float hidden = b.content.size()[axis] - b.view.size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f) return b.view.min()[axis] > b.content.min()[axis] ? 1.0f : 0.0f;
    // A view of 0..100 over content at -50..150 hides 100, and 50 of that lies below the view's
    // low edge, giving 0.5.
    return (b.view.min()[axis] - b.content.min()[axis]) / hidden;
}

void ScrollRect::SetNormalized(float value, int axis) {
    Bounds b;
    RectTransform* content = _content.Get();
    if (!content || !ComputeBounds(b)) return;
    const float hidden = b.content.size()[axis] - b.view.size()[axis];
    // The inverse of Normalized: with 100 hidden and a view starting at 0, a value of 0.25 puts
    // the content's low edge at -25. The value is not clamped here; LateUpdate pulls the content
    // back on an axis that scrolls.
    const float targetMin = b.view.min()[axis] - value * hidden;
    Vec2 p = content->anchoredPosition();
    p[axis] += targetMin - b.content.min()[axis];
    if (std::fabs(p[axis] - content->anchoredPosition()[axis]) > 0.01f) {
        content->SetAnchoredPosition(p);
        _changed.Invoke(normalizedPosition());
    }
}

Vec2 ScrollRect::normalizedPosition() const { return {Normalized(0), Normalized(1)}; }
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    // Each call measures the bounds afresh and may raise the change event, so setting both axes
    // can raise it twice.
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

}  // namespace engine
