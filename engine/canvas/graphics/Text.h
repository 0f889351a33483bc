#pragma once
// A UTF-8 text drawn in the rectangle with a named font asset, a size in
// canvas units, an alignment and word wrapping. With rich text on, link tags
// <link="id">...</link> mark spans that FindLinkAt finds under a screen point.
// Measurement goes through TextMeasurement (TextMeasurer.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/graphics/Graphic.h"
#include "engine/canvas/graphics/RichText.h"
#include "engine/canvas/graphics/TextLayout.h"
#include "engine/canvas/layout/ILayoutElement.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string utf8);
    const std::string& font() const { return _font; }
    void SetFont(std::string fontAsset);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);  // kept at 0 or more
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a);
    bool wrapping() const { return _wrap; }
    void SetWrapping(bool value);
    bool richText() const { return _richText; }
    void SetRichText(bool value);

    // The text as shown (tags removed) and its links.
    const std::u32string& DisplayText() const;
    const std::vector<TextLink>& Links() const;

    // Lines and glyph boxes placed in the current rectangle (local space).
    const TextLayout& Layout() const;
    // Width on one line per paragraph (no wrapping).
    float PreferredWidth() const;
    // Height of the lines when wrapped in the current width.
    float PreferredHeight() const;

    // The link under a screen point: the box of each line a link covers, from
    // its first to its last glyph on that line. None over plain text.
    std::optional<std::string> FindLinkAt(Vec2 screenPoint) const;
    // The link's index in Links(), or -1.
    int FindLinkIndexAt(Vec2 screenPoint) const;

    float minWidth() const override { return 0; }
    float preferredWidth() const override { return PreferredWidth(); }
    float minHeight() const override { return 0; }
    float preferredHeight() const override { return PreferredHeight(); }

private:
    void TextChanged();
    const RichTextParse& Parsed() const;

    std::string _text;
    std::string _font;
    float _fontSize = 36;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _richText = true;

    // Caches, rebuilt when their inputs change.
    mutable std::uint64_t _version = 1;
    mutable std::uint64_t _parsedVersion = 0;
    mutable RichTextParse _parsed;
    struct LayoutKey {
        std::uint64_t version = 0;
        std::uint64_t generation = 0;
        Rect rect;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable LayoutKey _layoutKey;
    mutable TextLayout _layout;
    mutable LayoutKey _prefKey;
    mutable float _preferredWidth = 0;
};

}  // namespace engine
