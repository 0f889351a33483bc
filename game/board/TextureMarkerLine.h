#pragma once
// A stroke with a texture laid over its bar: the texture takes the colour
// index's entry of the template's 12 colours.

#include <vector>

#include "game/board/BaseMarkerLine.h"

namespace Quillon {

class TextureMarkerLine : public BaseMarkerLine {
public:
    // Values: the bar's "sprite" and "color", the "texture" sprite and its "inset", "colors".
    static void BuildTemplate(engine::Object& root, const Client::TemplateValues& values);

    engine::Image* TextureImage() const { return _textureImage; }
    int CurrentIndex() const { return _currentIndex; }

protected:
    void DoInit(int colorIndex) override;

private:
    engine::Image* _textureImage = nullptr;
    std::vector<engine::Color> _lineColors;
    int _currentIndex = 0;
};

}  // namespace Quillon
