/*
 * Breaks text into lines in one pass over the code points, then turns the x positions found into
 * glyph boxes. BreakText measures each advance once and keeps every glyph's x relative to the
 * start of its own line, so moving a word to a new line only means adding its advances again from
 * 0. PlaceText then shifts that result into a rectangle. It adds to the stored positions, so it
 * must run once on each fresh BreakText result.
 */
#include "engine/canvas/graphics/TextLayout.h"

#include <algorithm>

namespace engine {

TextLayout BreakText(std::u32string_view text, const TextLayoutSettings& st, ITextMeasurer& measurer) {
    TextLayout out;
    const FontMetrics fm = measurer.Metrics(st.font, st.fontSize);
    out.lineHeight = fm.lineHeight;
    out.ascent = fm.ascent;
    std::vector<float> adv;
    measurer.Advances(st.font, st.fontSize, text, adv);
    // Later steps index the advances by text position, so there must be one entry per code point.
    adv.resize(text.size(), 0.0f);
    const bool wrap = st.wrap && st.width > 0;

    out.glyphs.assign(text.size(), Rect{});
    out.glyphLine.assign(text.size(), 0);
    std::vector<float> xs(text.size(), 0.0f);

    // Trailing spaces don't count towards the width, so centred and right-aligned lines line up by
    // their last visible character.
    auto trimmedWidth = [&](std::size_t b, std::size_t e) {
        while (e > b && text[e - 1] == U' ') --e;
        return e > b ? xs[e - 1] + adv[e - 1] : 0.0f;  // lines start at x = 0
    };
    auto endLine = [&](std::size_t b, std::size_t e) { out.lines.push_back({b, e, trimmedWidth(b, e), 0, 0}); };

    std::size_t begin = 0;
    std::size_t lastSpace = std::string::npos;  // a break opportunity in the current line
    float x = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = text[i];
        if (c == U'\n') {
            xs[i] = x;
            endLine(begin, i);
            begin = i + 1;
            lastSpace = std::string::npos;
            x = 0;
            ++i;
            continue;
        }
        // A space never starts a wrap, so spaces may run past the width. Requiring i > begin
        // leaves at least one character on each line, which keeps the loop moving when a single
        // glyph is wider than the width.
        if (wrap && c != U' ' && i > begin && x + adv[i] > st.width) {
            // A space at the very start of the line is no break point, as breaking there would
            // give an empty line.
            if (lastSpace != std::string::npos && lastSpace > begin) {
                endLine(begin, lastSpace);
                begin = lastSpace + 1;
            } else {
                endLine(begin, i);
                begin = i;
            }
            lastSpace = std::string::npos;
            // Re-measure what moved to the new line.
            x = 0;
            // With advances of 1 and a width of 4, "ab cd" overflows at d. The line [0, 2) ends at
            // the space, c moves to x = 0, and d is tried again at x = 1.
            for (std::size_t k = begin; k < i; ++k) {
                xs[k] = x;
                x += adv[k];
            }
            continue;
        }
        if (c == U' ') lastSpace = i;
        xs[i] = x;
        x += adv[i];
        ++i;
    }
    // A final line feed opens one more empty line, so "a\n" gives [0, 1) and [2, 2).
    if (begin < text.size() || text.empty() || text.back() == U'\n') endLine(begin, text.size());
    if (text.empty()) out.lines.clear();

    float widest = 0;
    for (std::size_t li = 0; li < out.lines.size(); ++li) {
        TextLine& line = out.lines[li];
        line.top = -static_cast<float>(li) * out.lineHeight;
        widest = std::max(widest, line.width);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            out.glyphs[k] = {xs[k], line.top - out.lineHeight, adv[k], out.lineHeight};
            out.glyphLine[k] = li;
        }
        // The break after the line (a space or a line feed) sits at its end.
        if (line.end < text.size()) {
            const float endX = line.end > line.begin ? xs[line.end - 1] + adv[line.end - 1] : 0.0f;
            out.glyphs[line.end] = {endX, line.top - out.lineHeight, 0, out.lineHeight};
            out.glyphLine[line.end] = li;
        }
    }
    out.size = {widest, static_cast<float>(out.lines.size()) * out.lineHeight};
    return out;
}

void PlaceText(TextLayout& layout, const Rect& rect, TextAnchor alignment) {
    const float ax = AnchorAlignment(alignment, 0);
    const float ay = AnchorAlignment(alignment, 1);
    // With a rectangle 100 high and a block 40 high, a factor of 0.5 puts the block's top 30 below
    // the rectangle's top edge.
    const float blockTop = rect.yMax() - (rect.height - layout.size.y) * ay;
    std::vector<float> dx(layout.lines.size());
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        TextLine& line = layout.lines[li];
        line.left = rect.xMin() + (rect.width - line.width) * ax;
        line.top += blockTop;
        dx[li] = line.left;
    }
    for (std::size_t k = 0; k < layout.glyphs.size(); ++k) {
        if (layout.lines.empty()) break;
        const std::size_t li = layout.glyphLine[k];
        layout.glyphs[k].x += dx[li];
        layout.glyphs[k].y += blockTop;
    }
}

}  // namespace engine
