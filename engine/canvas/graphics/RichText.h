#pragma once
// UTF-8 decoding and the rich-text links of texts.
//
// A link is written <link="id">shown text</link> (the id may also be in single
// quotes or bare; the tag name is case-insensitive). Link tags are removed from
// the shown text; any other '<' is shown as written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Malformed bytes become U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view utf8);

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
