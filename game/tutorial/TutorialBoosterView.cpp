/*
 * Paints a booster button's icon and title in one of two colours handed over with its parts. The
 * button itself is only stored for callers to fetch; SetState does not touch it.
 */
#include "game/tutorial/TutorialBoosterView.h"

#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"

namespace Client::Scripts::Tutorial {

void TutorialBoosterView::SetParts(engine::Button* button, engine::Image* icon, engine::Text* title,
                                   engine::Color activeColor, engine::Color inactiveColor) {
    _button = button;
    _icon = icon;
    _title = title;
    _activeColor = activeColor;
    _inactiveColor = inactiveColor;
}

void TutorialBoosterView::SetState(BoosterState state) {
    engine::Color color;
    switch (state) {
        case BoosterState::Active:
            color = _activeColor;
            break;
        case BoosterState::Inactive:
            color = _inactiveColor;
            break;
        default:
            // Leaves before any painting, as no colour was chosen for such a value.
            return;
    }
    if (_icon) _icon->SetColor(color);
    if (_title) _title->SetColor(color);
}

}  // namespace Client::Scripts::Tutorial
