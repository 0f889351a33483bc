/*
 * Both setters and the click go through Set, which stores the state, updates the graphic and
 * raises the event last, so a handler already reads the new value.
 */
#include "engine/canvas/widgets/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (_isOn == value) return;
    _isOn = value;
    // Snaps without a fade while the toggle is inactive or disabled.
    ShowGraphic(!IsActiveAndEnabled());
    if (notify) _changed.Invoke(_isOn);
}

void Toggle::SetGraphic(Graphic* g) {
    _graphic = g;
    ShowGraphic(true);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* g = _graphic.Get()) g->CrossFadeTintAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : colors().fadeDuration);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic(true);
}

}  // namespace engine
