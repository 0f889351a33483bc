/*
 * Tracks pointer, selection and interactability flags and shows the state they add up to. The
 * event handlers change one flag and call EvaluateAndTransition, which picks the state through
 * currentSelectionState and hands it to DoStateTransition. PointerInput owns which control is
 * selected; the _selected flag here follows its OnSelect and OnDeselect calls. Losing
 * interactability or being disabled also gives up the selection.
 */
#include "engine/canvas/widgets/Selectable.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/events/PointerInput.h"

namespace engine {

const Color& ColorBlock::For(SelectionState s) const {
    switch (s) {
        case SelectionState::Highlighted: return highlighted;
        case SelectionState::Pressed: return pressed;
        case SelectionState::Selected: return selected;
        case SelectionState::Disabled: return disabled;
        case SelectionState::Normal: break;
    }
    return normal;
}


Graphic* Selectable::targetGraphic() const {
    // Looks the graphic up lazily and again after it has died. Once SetTargetGraphic has been
    // called, even with null, the lookup stays off.
    if (!_targetSet && !_target.Alive()) _target = GetComponent<Graphic>();
    return _target.Get();
}

void Selectable::OnEnable() {
    // Remembered so that OnCanvasGroupChanged can tell a real change from a notification that
    // alters nothing here.
    _groupsAllow = CanvasGroup::AllowsInteraction(object());
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // No exit or release is relied on to reset these flags, so a control enabled again does not
    // start out highlighted or pressed.
    _inside = false;
    _down = false;
    if (PointerInput::Selected() == this) PointerInput::SetSelected(nullptr);
    _selected = false;
    // Shows Normal directly, because currentSelectionState would still give Disabled for a control
    // that is not interactable.
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    if (!IsInteractable() && PointerInput::Selected() == this) PointerInput::SetSelected(nullptr);
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(object()); }

void Selectable::SetTargetGraphic(Graphic* g) {
    _target = g;
    _targetSet = true;
    if (IsActiveAndEnabled()) EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& c) {
    _colors = c;
    if (IsActiveAndEnabled()) EvaluateAndTransition(true);
}

// The order of the tests is the precedence: a selected control under the pointer shows Selected,
// not Highlighted, and a press outranks both.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_down) return SelectionState::Pressed;
    if (_selected) return SelectionState::Selected;
    if (_inside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (IsActiveAndEnabled() && IsInteractable()) PointerInput::SetSelected(this);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) PointerInput::SetSelected(this);
    // Recorded even when the control is not interactable. Disabled masks it for now, and if the
    // control becomes interactable during the press it shows Pressed.
    _down = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _down = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _inside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _inside = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect() {
    _selected = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect() {
    _selected = false;
    EvaluateAndTransition();
}

void Selectable::OnCanvasGroupChanged() {
    const bool allow = CanvasGroup::AllowsInteraction(object());
    if (allow == _groupsAllow) return;
    _groupsAllow = allow;
    // The control's own flag may already have been off, so the selection depends on the combined
    // answer, not on the groups alone.
    if (!IsInteractable() && PointerInput::Selected() == this) PointerInput::SetSelected(nullptr);
    EvaluateAndTransition();
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (!IsActiveAndEnabled()) return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // With any other transition the graphic keeps whatever tint it has.
    if (_transition != SelectableTransition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    g->CrossFadeTint(_colors.For(state) * _colors.colorMultiplier, instant ? 0.0f : _colors.fadeDuration);
}

}  // namespace engine
