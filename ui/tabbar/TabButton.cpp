/*
 * Maps two flags, active and locked, onto a button's state, colours and shadow. Each setter stores
 * its flag and runs UpdateState, which picks a state; the overridden DoStateTransition then
 * adjusts it, hands it to the base button and recolours the title and background.
 */
#include "ui/tabbar/TabButton.h"

#include "engine/canvas/graphics/Graphic.h"
#include "engine/canvas/graphics/Text.h"
#include "game/economy/AButtonBadge.h"

namespace UI {

using engine::SelectionState;

void TabButton::SetParts(engine::Text* title, engine::Graphic* bg, engine::Object* shadow, AButtonBadge* badge,
                         const Colors& colors) {
    _buttonTitle = title;
    _bg = bg;
    _shadow = shadow;
    _badge = badge;
    _colors = colors;
}

void TabButton::SetActiveTab(bool value) {
    _activeTab = value;
    UpdateState();
}

void TabButton::SetLockTab(bool value) {
    _lockTab = value;
    UpdateState();
}

void TabButton::UpdateState() {
    // The lock wins over the active flag but does not clear it, so unlocking an active tab
    // highlights it again.
    if (_lockTab) {
        SetInteractable(false);
        DoStateTransition(SelectionState::Disabled, true);
        if (_shadow) _shadow->SetActive(false);
        return;
    }
    SetInteractable(true);
    if (_activeTab) {
        DoStateTransition(SelectionState::Highlighted, true);
        if (_shadow) _shadow->SetActive(true);
        // Nothing in this class turns the badge back on when the tab stops being current.
        if (_badge) _badge->DisableBadge();
    } else {
        DoStateTransition(SelectionState::Normal, true);
        if (_shadow) _shadow->SetActive(false);
    }
}

void TabButton::DoStateTransition(SelectionState state, bool instant) {
    // Pressed and Disabled pass as they are; anything else follows the active flag. A request for
    // Normal on an active tab becomes Highlighted, and one for Highlighted on an inactive tab
    // becomes Normal.
    if (state != SelectionState::Pressed && state != SelectionState::Disabled)
        state = _activeTab ? SelectionState::Highlighted : SelectionState::Normal;
    engine::Button::DoStateTransition(state, instant);
    UpdateColors(state);
}

void TabButton::UpdateColors(SelectionState state) {
    // Each case below sets both pointers and the default returns, so neither is null when it is
    // read.
    const engine::Color* text = nullptr;
    const engine::Color* bg = nullptr;
    switch (state) {
        case SelectionState::Normal:
            text = &_colors.normalText;
            bg = &_colors.normalBg;
            break;
        case SelectionState::Highlighted:
            text = &_colors.highlightedText;
            bg = &_colors.highlightedBg;
            break;
        case SelectionState::Disabled:
            text = &_colors.disabledText;
            bg = &_colors.disabledBg;
            break;
        default:
            return;  // pressed, selected: the colours stay
    }
    if (_buttonTitle) _buttonTitle->SetColor(*text);
    if (_bg) _bg->SetColor(*bg);
}

void TabButton::UpdateColors() { UpdateColors(_activeTab ? SelectionState::Highlighted : SelectionState::Normal); }

}  // namespace UI
