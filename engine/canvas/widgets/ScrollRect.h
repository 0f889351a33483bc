#pragma once
// A scroll view: dragging moves the content inside the viewport, clamped so
// that the content never leaves a gap inside the viewport (content smaller
// than the viewport stays put at its pivot side). The viewport (its own
// rectangle unless set) usually carries a RectMask2D so that the content is
// clipped to it; CreateScrollView in UIFactory.h builds that shape.

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/events/EventHandlers.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* c);
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v);
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool v) { _horizontal = v; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }

    // 0..1 per axis: 0 shows the content's left or bottom end, 1 its right or top end.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    // Raised with normalizedPosition when the content moves through the scroll view.
    Event<Vec2>& onValueChanged() { return _changed; }
    bool IsDragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& d) override;
    void OnBeginDrag(PointerEventData& d) override;
    void OnDrag(PointerEventData& d) override;
    void OnEndDrag(PointerEventData& d) override;
    void LateUpdate() override;

private:
    struct Bounds {
        Rect view;
        Rect content;
    };
    bool ComputeBounds(Bounds& b) const;
    Vec2 CalculateOffset(const Bounds& b, Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    float Normalized(int axis) const;
    void SetNormalized(float value, int axis);

    Weak<RectTransform> _content;
    Weak<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    bool _dragging = false;
    Vec2 _pointerStart;
    Vec2 _contentStart;
    Event<Vec2> _changed;
};

}  // namespace engine
