#pragma once
// A stroke whose texture shows one of the template's 12 sprites, by the
// colour index.

#include <string>
#include <vector>

#include "game/board/BaseMarkerLine.h"

namespace Quillon {

class MagicTextureMarkerLine : public BaseMarkerLine {
public:
    // Values: the bar's "sprite" and "color", the texture's "inset" and "sprites".
    static void BuildTemplate(engine::Object& root, const Client::TemplateValues& values);

    engine::Image* TextureImage() const { return _textureImage; }

protected:
    void DoInit(int colorIndex) override;

private:
    engine::Image* _textureImage = nullptr;
    std::vector<std::string> _sprites;
};

}  // namespace Quillon
