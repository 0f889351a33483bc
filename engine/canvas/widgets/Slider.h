#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle (or a
// filled image's amount) and a handle, and set by pressing and dragging along
// the slider's axis.

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return _whole; }
    void SetWholeNumbers(bool v);
    SliderDirection direction() const { return _direction; }
    void SetDirection(SliderDirection d);

    float value() const { return _value; }
    // Clamped to the range (and rounded with whole numbers); raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    Event<float>& onValueChanged() { return _changed; }

    // The fill spans its parent from the start to the value; the handle sits
    // in its parent at the value. A filled Image on the fill gets the value as
    // fill amount instead.
    RectTransform* fillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& d) override;
    void OnDrag(PointerEventData& d) override;
    void OnInitializePotentialDrag(PointerEventData& d) override;
    void OnEnable() override;

private:
    int Axis() const;
    bool Reversed() const;
    float Clean(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vec2 screen);

    float _min = 0;
    float _max = 1;
    float _value = 0;
    bool _whole = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Weak<RectTransform> _fill;
    Weak<RectTransform> _handle;
    Vec2 _offset;
    Event<float> _changed;
};

}  // namespace engine
