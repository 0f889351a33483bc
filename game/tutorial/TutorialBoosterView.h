#pragma once
// A booster button's look for the teaching overlays: its icon and title in
// an active or an inactive colour.

#include "engine/canvas/Geometry.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Client::Scripts::Tutorial {

enum class BoosterState { Active = 0, Inactive = 1 };

class TutorialBoosterView : public engine::Component {
public:
    void SetParts(engine::Button* button, engine::Image* icon, engine::Text* title, engine::Color activeColor,
                  engine::Color inactiveColor);

    engine::Button* Button() const { return _button; }
    // Active: the active colour on the icon and the title; Inactive: the
    // inactive one; any other value changes nothing.
    void SetState(BoosterState state);

private:
    engine::Button* _button = nullptr;
    engine::Image* _icon = nullptr;
    engine::Text* _title = nullptr;
    engine::Color _activeColor{};
    engine::Color _inactiveColor{};
};

}  // namespace Client::Scripts::Tutorial

LM_ENUM_NAMES(Client::Scripts::Tutorial::BoosterState, Active, Inactive)
