/*
 * Builds a stroke whose bar is tinted with one colour of the template's list, chosen through the
 * shared PickIndex.
 */
#include "game/board/ColorMarkerLine.h"

#include "engine/canvas/graphics/Image.h"
#include "game/TemplateValues.h"

namespace Quillon {

void ColorMarkerLine::BuildTemplate(engine::Object& root, const Client::TemplateValues& values) {
    auto* line = root.AddComponent<ColorMarkerLine>();
    BuildParts(root, *line, values);
    line->_lineColors = values.GetColors("colors");
}

void ColorMarkerLine::DoInit(int colorIndex) {
    _currentIndex = colorIndex;
    // With an empty list the bar keeps its colour, though the index is still remembered.
    if (_line && !_lineColors.empty()) _line->SetColor(_lineColors[PickIndex(colorIndex, _lineColors.size())]);
}

}  // namespace Quillon
