#pragma once
// A stroke in one plain colour: the bar takes the colour index's entry of
// the template's 12 colours.

#include <vector>

#include "game/board/BaseMarkerLine.h"

namespace Quillon {

class ColorMarkerLine : public BaseMarkerLine {
public:
    // Values: the bar's "sprite" and "colors".
    static void BuildTemplate(engine::Object& root, const Client::TemplateValues& values);

    int GetColorIndex() const override { return _currentIndex; }
    const std::vector<engine::Color>& LineColors() const { return _lineColors; }

protected:
    void DoInit(int colorIndex) override;

private:
    std::vector<engine::Color> _lineColors;
    int _currentIndex = 0;
};

}  // namespace Quillon
