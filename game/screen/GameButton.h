#pragma once
// A booster button of the game screen, with a coin-cost label when the
// template asks for one. A click runs the action given to Initialize.

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Client {

class GameButton : public engine::Component {
public:
    // The template's parts; costLabel is the whole label (shown with a cost).
    void SetParts(engine::Button* button, bool withCost, engine::Text* costTitle, engine::Object* costLabel);

    void Initialize(std::function<void()> onClick, std::int32_t cost);

    engine::Button* Button() const { return _btn; }
    const engine::Text* CostTitle() const { return _costTitle; }
    void Awake() override;

private:
    engine::Button* _btn = nullptr;
    bool _withCost = false;
    engine::Text* _costTitle = nullptr;
    engine::Object* _costLabel = nullptr;
    std::function<void()> _onClick;
};

}  // namespace Client
