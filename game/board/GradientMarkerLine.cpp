/*
 * Builds a stroke whose bar carries a gradient effect, and sets that effect's two colours when a
 * colour index arrives. The colour choice is a free function, so it can serve gradient effects
 * outside this class too.
 */
#include "game/board/GradientMarkerLine.h"

#include "engine/canvas/graphics/Image.h"
#include "game/TemplateValues.h"

namespace Quillon {

engine::GradientDirection GradientDirectionFrom(const std::string& name) {
    if (name == "Horizontal") return engine::GradientDirection::Horizontal;
    if (name == "Radial") return engine::GradientDirection::Radial;
    return engine::GradientDirection::Vertical;
}

void ApplyGradient(engine::GradientEffect* effect, const std::vector<std::pair<engine::Color, engine::Color>>& gradients,
                   int colorIndex) {
    // Without an effect or gradients the colours stay as they are.
    if (!effect || gradients.empty()) return;
    const auto& [from, to] = gradients[BaseMarkerLine::PickIndex(colorIndex, gradients.size())];
    effect->SetColors(from, to);
}

void GradientMarkerLine::BuildTemplate(engine::Object& root, const Client::TemplateValues& values) {
    auto* line = root.AddComponent<GradientMarkerLine>();
    BuildParts(root, *line, values);
    // BuildParts has to run first, since _line is dereferenced here.
    line->_gradient = line->_line->GetObject().AddComponent<engine::GradientEffect>();
    // A missing direction gives Horizontal, while a name that is not recognised gives Vertical.
    line->_gradient->SetDirection(GradientDirectionFrom(values.GetString("direction", "Horizontal")));
    line->_gradientColors = values.GetColorPairs("gradients");
}

void GradientMarkerLine::DoInit(int colorIndex) {
    _currentIndex = colorIndex;
    ApplyGradient(_gradient, _gradientColors, colorIndex);
}

}  // namespace Quillon
