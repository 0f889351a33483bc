#pragma once
// The rich-text links of texts (their UTF-8 is decoded by DecodeUtf8,
// engine/core/Utf8.h).
//
// A link is written <link="id">shown text</link> (the id may also be in single
// quotes or bare; the tag name is case-insensitive). Link tags are removed from
// the shown text; any other '<' is shown as written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextLink {
    std::string id;
    std::size_t begin = 0;  // code point range [begin, end) of the shown text
    std::size_t end = 0;
    bool operator==(const TextLink&) const = default;
};

struct RichTextParse {
    std::u32string text;  // what is shown
    std::vector<TextLink> links;
};

// With richText false the whole input is shown as written.
RichTextParse ParseRichText(std::string_view utf8, bool richText = true);

}  // namespace engine
