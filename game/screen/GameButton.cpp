/*
 * Ties a button to a replaceable click action and an optional cost label; Awake reads the parts,
 * so SetParts has to come first.
 */
#include "game/screen/GameButton.h"

#include <string>
#include <utility>

#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"

namespace Client {

void GameButton::SetParts(engine::Button* button, bool withCost, engine::Text* costTitle, engine::Object* costLabel) {
    _btn = button;
    _withCost = withCost;
    _costTitle = costTitle;
    _costLabel = costLabel;
}

void GameButton::Awake() {
    if (_costLabel) _costLabel->SetActive(_withCost);
    // The listener looks _onClick up at click time, so a later Initialize swaps the action without
    // adding a listener.
    if (_btn)
        _btn->onClick().Add([this] {
            if (_onClick) _onClick();
        });
}

void GameButton::Initialize(std::function<void()> onClick, std::int32_t cost) {
    _onClick = std::move(onClick);
    if (_costTitle) _costTitle->SetText(std::to_string(cost));
}

}  // namespace Client
