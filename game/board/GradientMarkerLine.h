#pragma once
// A stroke in a two-colour gradient: the bar's gradient takes the colour
// index's entry of the template's 12 gradients.

#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/graphics/GradientEffect.h"
#include "game/board/BaseMarkerLine.h"

namespace Quillon {

class GradientMarkerLine : public BaseMarkerLine {
public:
    // Values: the bar's "sprite" and "color", "gradients" ([from, to] each), "direction".
    static void BuildTemplate(engine::Object& root, const Client::TemplateValues& values);

    int GetColorIndex() const override { return _currentIndex; }
    engine::GradientEffect* Gradient() const { return _gradient; }

protected:
    void DoInit(int colorIndex) override;

private:
    engine::GradientEffect* _gradient = nullptr;
    std::vector<std::pair<engine::Color, engine::Color>> _gradientColors;
    int _currentIndex = 0;
};

// The gradient of a colour index (the first for an index out of range); nothing without gradients.
void ApplyGradient(engine::GradientEffect* effect, const std::vector<std::pair<engine::Color, engine::Color>>& gradients,
                   int colorIndex);

// "Horizontal", "Radial" or else vertical.
engine::GradientDirection GradientDirectionFrom(const std::string& name);

}  // namespace Quillon
