/*
 * Builds the stroke with an inset second image and, when the stroke is set up, matches that
 * image's texture scale to its smaller size.
 */
#include "game/board/HintBoosterMerkarLine.h"

#include "engine/canvas/graphics/Image.h"
#include "game/TemplateValues.h"

namespace Quillon {

void HintBoosterMerkarLine::BuildTemplate(engine::Object& root, const Client::TemplateValues& values) {
    auto* line = root.AddComponent<HintBoosterMerkarLine>();
    BuildParts(root, *line, values);
    line->_secondImage = AddBarPart(*line, "Second", values.GetString("second", "Markers/BoosterInner"),
                                    values.GetColor("secondColor", engine::Color::White()), kSecondInset);
}

void HintBoosterMerkarLine::DoInit(int /*colorIndex*/) {
    // The inset is taken off both sides: a width of 60 gives 42.
    if (_secondImage) _secondImage->SetPixelsPerUnitMultiplier(TextureMultiplier(_width - 2 * kSecondInset));
}

}  // namespace Quillon
