/*
 * Keeps a text and its settings, and works out the parse, line layout and preferred width only
 * when asked. Setters raise a version number; each cached result remembers the version it was made
 * from and is rebuilt when that differs. Link lookup joins the parse and the layout, which share
 * code point indices.
 */
#include "engine/canvas/graphics/Text.h"

#include <algorithm>

namespace engine {

void Text::TextChanged() {
    ++_version;
    Changed(CanvasChange::Layout);
}

void Text::SetText(std::string utf8) {
    if (_text == utf8) return;
    _text = std::move(utf8);
    TextChanged();
}
void Text::SetFont(std::string fontAsset) {
    if (_font == fontAsset) return;
    _font = std::move(fontAsset);
    TextChanged();
}
void Text::SetFontSize(float size) {
    size = std::max(0.0f, size);
    if (_fontSize == size) return;
    _fontSize = size;
    TextChanged();
}
void Text::SetAlignment(TextAnchor a) {
    if (_alignment == a) return;
    _alignment = a;
    // No new version: alignment moves glyphs but leaves the parse and preferred width valid.
    // Layout notices it through its own key.
    Changed(CanvasChange::Draw);
}
void Text::SetWrapping(bool value) {
    if (_wrap == value) return;
    _wrap = value;
    TextChanged();
}
void Text::SetRichText(bool value) {
    if (_richText == value) return;
    _richText = value;
    TextChanged();
}

const RichTextParse& Text::Parsed() const {
    if (_parsedVersion != _version) {
        _parsed = ParseRichText(_text, _richText);
        _parsedVersion = _version;
    }
    return _parsed;
}

const std::u32string& Text::DisplayText() const { return Parsed().text; }
const std::vector<TextLink>& Text::Links() const { return Parsed().links; }

const TextLayout& Text::Layout() const {
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    // Holds everything the result depends on, the measurement generation included, so a replaced
    // measurer also causes a rebuild. A new input to the layout must be added here or stale lines
    // are returned.
    LayoutKey key{_version, TextMeasurement::Generation(), r, _alignment};
    if (!(key == _layoutKey)) {
        TextLayoutSettings st{_font, _fontSize, _wrap, r.width};
        _layout = BreakText(Parsed().text, st, TextMeasurement::Get());
        PlaceText(_layout, r, _alignment);
        _layoutKey = key;
    }
    return _layout;
}

float Text::PreferredWidth() const {
    // The rectangle stays empty in this key because the width is measured without wrapping;
    // resizing the text does not measure it again.
    LayoutKey key{_version, TextMeasurement::Generation(), {}};
    if (!(key == _prefKey)) {
        TextLayoutSettings st{_font, _fontSize, false, 0};
        _preferredWidth = BreakText(Parsed().text, st, TextMeasurement::Get()).size.x;
        _prefKey = key;
    }
    return _preferredWidth;
}

// Unlike the width, this depends on the current rectangle: wrapped text gets taller as it narrows,
// so the width must be settled before the height is read.
float Text::PreferredHeight() const { return Layout().size.y; }

int Text::FindLinkIndexAt(Vec2 screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt) return -1;
    auto local = rt->ScreenToLocalPoint(screenPoint);
    if (!local) return -1;
    const TextLayout& lay = Layout();
    const auto& links = Links();
    for (std::size_t li = 0; li < links.size(); ++li) {
        const TextLink& link = links[li];
        // One box per line the link touches.
        std::size_t k = link.begin;
        // A link over [3, 8) with a line break before 6 is tested as two boxes, for glyphs 3 to 5
        // and 6 to 7. One box around both would also take hits beside the link.
        while (k < link.end && k < lay.glyphs.size()) {
            const std::size_t line = lay.glyphLine[k];
            float x0 = lay.glyphs[k].xMin(), x1 = lay.glyphs[k].xMax();
            std::size_t j = k + 1;
            for (; j < link.end && j < lay.glyphs.size() && lay.glyphLine[j] == line; ++j) {
                x0 = std::min(x0, lay.glyphs[j].xMin());
                x1 = std::max(x1, lay.glyphs[j].xMax());
            }
            const Rect box{x0, lay.glyphs[k].y, x1 - x0, lay.glyphs[k].height};
            if (box.Contains(*local)) return static_cast<int>(li);
            // Goes on at the first glyph of the next line; j is at least k + 1, so the loop always
            // advances.
            k = j;
        }
    }
    return -1;
}

std::optional<std::string> Text::FindLinkAt(Vec2 screenPoint) const {
    const int i = FindLinkIndexAt(screenPoint);
    if (i < 0) return std::nullopt;
    return Links()[static_cast<std::size_t>(i)].id;
}

}  // namespace engine
