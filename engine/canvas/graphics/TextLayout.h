#pragma once
// Line breaking and glyph placement of a text, over an ITextMeasurer.
//
// Lines break at line feeds and, when wrapping in a positive width, at the
// last space that keeps the line inside the width (a word longer than the
// width breaks between characters). The space a line breaks at is not drawn.
// Placement is in the local space of the text's rectangle (y up).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/canvas/graphics/TextMeasurer.h"

namespace engine {

struct TextLine {
    std::size_t begin = 0;  // code points [begin, end)
    std::size_t end = 0;
    float width = 0;  // without trailing spaces
    float top = 0;    // y of the line's top edge (placed layouts)
    float left = 0;   // x where the line starts (placed layouts)
};

struct TextLayout {
    std::vector<TextLine> lines;
    // One box per code point; breaks and line feeds get an empty box at the end of their line.
    std::vector<Rect> glyphs;
    std::vector<std::size_t> glyphLine;
    float lineHeight = 0;
    float ascent = 0;
    Vec2 size;  // widest line x total height
};

struct TextLayoutSettings {
    std::string font;
    float fontSize = 36;
    bool wrap = true;
    float width = 0;  // wrap width; 0 or less does not wrap
};

// Lines and glyph boxes measured from the top-left of the text block
// (x right, y up: the first line spans y in [-lineHeight, 0]).
TextLayout BreakText(std::u32string_view text, const TextLayoutSettings& settings, ITextMeasurer& measurer);

// Moves a broken layout into a rectangle by the alignment.
void PlaceText(TextLayout& layout, const Rect& rect, TextAnchor alignment);

}  // namespace engine
