#pragma once
// A row of a settings list: its button and its background, which shows the
// top, middle or bottom sprite of the list.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "ui/settings/SettingsButtonState.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace lm {

class SettingsButton : public engine::Component {
public:
    // A row on an object that has its button and background image, each
    // state showing `sprite`.
    static SettingsButton* AddTo(engine::Object& row, const std::string& sprite);

    engine::Button* Button() const { return _btn; }
    // A click runs the action (none: nothing is added).
    void AddListener(std::function<void()> action);
    // The background takes the state's sprite; another value changes nothing.
    void SetState(SettingsButtonState state);

    engine::Button* _btn = nullptr;
    engine::Image* _bg = nullptr;
    std::string _topSprite;
    std::string _middleSprite;
    std::string _bottomSprite;
};

}  // namespace lm
