/*
 * Builds a stroke with a texture part and, on each init, tints and scales that texture.
 */
#include "game/board/TextureMarkerLine.h"

#include "engine/canvas/graphics/Image.h"
#include "game/TemplateValues.h"

namespace Quillon {

void TextureMarkerLine::BuildTemplate(engine::Object& root, const Client::TemplateValues& values) {
    auto* line = root.AddComponent<TextureMarkerLine>();
    BuildParts(root, *line, values);
    line->_textureImage = AddBarPart(*line, "Texture", values.GetString("texture", "Markers/Crayon"),
                                     engine::Color::White(), values.GetFloat("inset", 0));
    line->_lineColors = values.GetColors("colors");
}

void TextureMarkerLine::DoInit(int colorIndex) {
    // Stored before the early return, so CurrentIndex is right even without a texture.
    _currentIndex = colorIndex;
    if (!_textureImage) return;
    // An empty colour list keeps the white set at build time.
    if (!_lineColors.empty()) _textureImage->SetColor(_lineColors[PickIndex(colorIndex, _lineColors.size())]);
    _textureImage->SetPixelsPerUnitMultiplier(TextureMultiplier(_width));
}

}  // namespace Quillon
