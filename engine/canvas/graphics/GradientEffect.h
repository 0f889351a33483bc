#pragma once
// A two-colour gradient over the graphic on the same object, multiplied with
// its colour when drawn: from `from` to `to` along the direction (vertical:
// bottom to top; horizontal: left to right; radial: centre to edge).

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"

namespace engine {

enum class GradientDirection { Vertical, Horizontal, Radial };

class GradientEffect : public Component {
public:
    const Color& from() const { return _from; }
    const Color& to() const { return _to; }
    GradientDirection direction() const { return _direction; }
    void SetColors(Color from, Color to);
    void SetDirection(GradientDirection d);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    Color _from = Color::White();
    Color _to = Color::White();
    GradientDirection _direction = GradientDirection::Vertical;
};

}  // namespace engine
