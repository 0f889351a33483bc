// UTF-8: the strict reading that refuses ill-formed text and the lenient one
// that replaces each ill-formed sequence by U+FFFD, over the same inputs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"

using engine::Utf8;

// Runs one table of byte strings through both readings, so each input shows side by side what the
// strict one returns and what the lenient one writes. A single ill-formed sequence makes the
// strict reading refuse the whole text, while the lenient one keeps the text around it. The second
// test goes the other way, encoding code points and decoding them again.
TEST(Utf8, StrictAndLenientReadingsTable) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::vector<char32_t>> strict;  // nullopt: refused
        std::string lenient;
    };
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    // Some literals are split before the letter b because a hex escape takes in every hex digit
    // that follows, b included. Each bad sequence gives one replacement however many bytes it has:
    // the three bytes E0 80 AF become a single U+FFFD.
    const std::vector<Case> cases{
        {"empty", "", std::vector<char32_t>{}, ""},
        {"one to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F600}, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"highest code point", "\xF4\x8F\xBF\xBF", std::vector<char32_t>{0x10FFFF}, "\xF4\x8F\xBF\xBF"},
        {"stray continuation byte", "a\x80" "b", std::nullopt, "a" + r + "b"},
        {"unknown lead byte", "\xF8" "b", std::nullopt, r + "b"},
        {"truncated at the end", "a\xE2\x82", std::nullopt, "a" + r},
        {"continuation missing mid-text", "\xE2\x82" "b", std::nullopt, r + "b"},
        {"overlong form", "\xC0\x80" "b", std::nullopt, r + "b"},
        {"overlong three-byte form", "\xE0\x80\xAF", std::nullopt, r},
        {"surrogate", "\xED\xA0\x80" "b", std::nullopt, r + "b"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, r},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::CodePoints(c.text), c.strict) << c.name;
        EXPECT_EQ(Utf8::ReplaceInvalid(c.text), c.lenient) << c.name;
    }
}

TEST(Utf8, EncodingRoundTripsAndReplacesNonScalars) {
    // These are the edges of each encoded length: one byte ends at 7F, two at 7FF, three at FFFF
    // and four at 10FFFF. Zero must come back as one code point, not as empty text.
    for (char32_t c : {char32_t(0), char32_t(0x7F), char32_t(0x80), char32_t(0x7FF), char32_t(0x800), char32_t(0xFFFF),
                       char32_t(0x10000), char32_t(0x10FFFF)}) {
        const std::string text = Utf8::Encode(c);
        const auto back = Utf8::CodePoints(text);
        ASSERT_TRUE(back.has_value()) << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(*back, std::vector<char32_t>{c}) << std::hex << static_cast<unsigned>(c);
    }
    // A surrogate, and below it the first value past the Unicode range; neither can be encoded, so
    // both give U+FFFD.
    EXPECT_EQ(Utf8::Encode(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::Encode(0x110000), "\xEF\xBF\xBD");
}
