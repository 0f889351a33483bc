/*
 * Keeps a value within a range and mirrors it in the anchors or fill amount of the fill and handle
 * rectangles. Pointer input goes from UpdateDrag through SetNormalizedValue to Set, where values
 * from code arrive too, so cleaning, redrawing and notifying happen in one place. Direction is
 * applied only at the edges, when drawing and when reading the pointer; the stored value and its
 * normalized form do not depend on it.
 */
#include "engine/canvas/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/events/PointerEventData.h"
#include "engine/canvas/graphics/Image.h"

namespace engine {

int Slider::Axis() const {
    return (_direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft) ? 0 : 1;
}
bool Slider::Reversed() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

float Slider::Clean(float v) const {
    // Sorting the bounds first allows a minimum above the maximum, a case std::clamp does not
    // accept.
    v = std::clamp(v, std::min(_min, _max), std::max(_min, _max));
    if (_whole) v = std::round(v);
    return v;
}

void Slider::SetMinValue(float v) {
    if (_min == v) return;
    _min = v;
    // Cleans the current value against the new range, so raising the minimum to 5 turns a value of
    // 3 into 5 and notifies.
    Set(_value, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    if (_max == v) return;
    _max = v;
    Set(_value, true);
    // Needed even when Set changes nothing, as the same value can sit elsewhere in the new range:
    // 5 is at 0.5 of 0..10 but at 0.25 of 0..20.
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    if (_whole == v) return;
    _whole = v;
    Set(_value, true);
    UpdateVisuals();
}
void Slider::SetDirection(SliderDirection d) {
    if (_direction == d) return;
    _direction = d;
    UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    v = Clean(v);
    if (_value == v) return;
    _value = v;
    // Visuals are updated before the event, so handlers see the slider already moved.
    UpdateVisuals();
    if (notify) _changed.Invoke(_value);
}

float Slider::normalizedValue() const {
    // Avoids dividing by a range of practically zero; such a slider reads as 0.
    if (std::fabs(_max - _min) < 1e-6f) return 0.0f;
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(_min + (_max - _min) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::SetFillRect(RectTransform* r) {
    _fill = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    _handle = r;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = normalizedValue();
    if (RectTransform* fill = _fill.Get()) {
        auto* image = fill->GetComponent<Image>();
        if (image && image->type() == ImageType::Filled) {
            image->SetFillAmount(n);
        } else {
            Vec2 mn{0, 0}, mx{1, 1};
            // A fill of 0.3 spans 0..0.3 normally and 0.7..1 when reversed, so it grows from the
            // opposite end.
            if (Reversed()) mn[axis] = 1.0f - n;
            else mx[axis] = n;
            fill->SetAnchors(mn, mx);
        }
    }
    if (RectTransform* handle = _handle.Get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        mn[axis] = mx[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(Vec2 screen) {
    RectTransform* handle = _handle.Get();
    RectTransform* fill = _fill.Get();
    // The handle's parent is the track the handle's anchors refer to, so pointer positions are
    // measured against it; the fill's parent and then the slider's own rectangle stand in.
    RectTransform* area = handle ? handle->ParentRect() : (fill ? fill->ParentRect() : nullptr);
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const int axis = Axis();
    const Rect r = area->rect();
    if (r.size()[axis] <= 0) return;
    auto local = area->ScreenToLocalPoint(screen);
    if (!local) return;
    // Subtracting the rectangle's position measures from its low corner. In an area starting at
    // -100 and 200 wide, a local 20 with no offset becomes 120, so t is 0.6, or 0.4 when reversed.
    const Vec2 cursor = *local - r.position() - _offset;
    const float t = std::clamp(cursor[axis] / r.size()[axis], 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& d) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(d);
    // Cleared on each press, so a grab offset from an earlier drag does not shift a press on the
    // track.
    _offset = {};
    RectTransform* handle = _handle.Get();
    if (handle && handle->ContainsScreenPoint(d.position)) {
        // Grabbing the handle keeps it under the pointer instead of jumping.
        if (auto local = handle->ScreenToLocalPoint(d.position)) _offset = *local;
    } else {
        UpdateDrag(d.position);
    }
}

void Slider::OnDrag(PointerEventData& d) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(d.position);
}

// Without the threshold, the value follows the pointer from the first small movement.
void Slider::OnInitializePotentialDrag(PointerEventData& d) { d.useDragThreshold = false; }

}  // namespace engine
