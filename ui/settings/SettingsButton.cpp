/*
 * Wraps a list row's button and background, so that windows can attach clicks and change the row's
 * place in the list. AddTo looks both up on the row itself; one that is not found stays null, and
 * the calls that need it do nothing.
 */
#include "ui/settings/SettingsButton.h"

#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/widgets/Button.h"

namespace lm {

SettingsButton* SettingsButton::AddTo(engine::Object& row, const std::string& sprite) {
    auto* button = row.AddComponent<SettingsButton>();
    button->_btn = row.GetComponent<engine::Button>();
    button->_bg = row.GetComponent<engine::Image>();
    // With one sprite for all three, SetState changes nothing visible until a caller gives the
    // fields different sprites.
    button->_topSprite = button->_middleSprite = button->_bottomSprite = sprite;
    return button;
}

void SettingsButton::AddListener(std::function<void()> action) {
    if (_btn && action) _btn->onClick().Add(std::move(action));
}

void SettingsButton::SetState(SettingsButtonState state) {
    if (!_bg) return;
    switch (state) {
        case SettingsButtonState::top: _bg->SetSprite(_topSprite); break;
        case SettingsButtonState::middle: _bg->SetSprite(_middleSprite); break;
        case SettingsButtonState::bottom: _bg->SetSprite(_bottomSprite); break;
    }
}

}  // namespace lm
