#pragma once
// A named look shared by the templates: how a kind of button, panel, title
// or text is drawn. The looks live in the asset "UI/Looks"
// ({"looks": {"GreenButton": {"sprite": "Buttons/Green", "size": [560, 170],
// "font": "Heavy SDF", "fontSize": 64, "textColor": "#FFFFFF"}, ...}}):
//
//   sprite, color      the image (no sprite: a plain rectangle in the colour)
//   size               the object's size in canvas units
//   raycast            whether the image takes taps (true)
//   font, fontSize, textColor, align ("MiddleCenter", ...)   the text
//   icon, iconSize, iconColor                                an icon child
//
// An unknown look draws as the default look, with a warning naming it.

#include <string>
#include <string_view>

#include "engine/canvas/Geometry.h"

namespace lm {

struct UiLook {
    std::string sprite;
    engine::Color color = engine::Color::White();
    engine::Vec2 size{100, 100};
    bool raycast = true;
    std::string font;
    float fontSize = 48;
    engine::Color textColor = engine::Color::Black();
    engine::TextAnchor align = engine::TextAnchor::MiddleCenter;
    std::string icon;
    engine::Vec2 iconSize{0, 0};
    engine::Color iconColor = engine::Color::White();

    static constexpr const char* kResourceName = "UI/Looks";
    // The look of that name (read from the asset on first use).
    static const UiLook& Get(std::string_view name);
};

}  // namespace lm
