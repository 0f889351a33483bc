/*
 * Builds a stroke with a texture part and, on each init, picks that texture's sprite by colour
 * index.
 */
#include "game/board/MagicTextureMarkerLine.h"

#include "engine/canvas/graphics/Image.h"
#include "game/TemplateValues.h"

namespace Quillon {

void MagicTextureMarkerLine::BuildTemplate(engine::Object& root, const Client::TemplateValues& values) {
    auto* line = root.AddComponent<MagicTextureMarkerLine>();
    BuildParts(root, *line, values);
    line->_sprites = values.GetStrings("sprites");
    // The first sprite stands in until DoInit picks one.
    line->_textureImage = AddBarPart(*line, "Texture", line->_sprites.empty() ? "" : line->_sprites.front(),
                                     engine::Color::White(), values.GetFloat("inset", 0));
}

void MagicTextureMarkerLine::DoInit(int colorIndex) {
    if (!_textureImage) return;
    _textureImage->SetPixelsPerUnitMultiplier(TextureMultiplier(_width));
    // The list's own size is passed, so its length may vary; an empty list leaves the sprite
    // alone.
    if (!_sprites.empty()) _textureImage->SetSprite(_sprites[PickIndex(colorIndex, _sprites.size())]);
}

}  // namespace Quillon
