/*
 * Checks the upper-casing of whole texts in two ways: against a table of expected results, and
 * against a slower path that decodes the text, maps one code point at a time and encodes it again.
 * Text that is not well-formed UTF-8 must come back unchanged, and the slower path is skipped for
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/LevelLetters.h"

namespace {

using lm::LevelLetters;

// The whole text against the code-point-by-code-point mapping of the same text.
std::string UpperByCodePoints(const std::string& text) {
    // The decoded result is used without a check, so the text must be well-formed UTF-8.
    std::string out;
    const auto points = LevelLetters::CodePoints(text);
    for (char32_t c : *points) out += LevelLetters::Encode(LevelLetters::Upper(c));
    return out;
}

TEST(LevelLetters, UpperOfWords) {
    struct Case {
        const char* name;
        std::string text;
        std::string upper;
    };
    // Literals such as "\x9F" "e" are split because a hex escape takes in any hex digit that
    // follows, and e, b and c are hex digits.
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"ASCII lower", "maze", "MAZE"},
        {"ASCII upper stays", "MAZE", "MAZE"},
        {"ASCII mixed with digits and signs", "a-z 09{}`@", "A-Z 09{}`@"},
        {"letters around the range edges", "`az{", "`AZ{"},
        {"Cyrillic", "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0", "\xD0\x81\xD0\x9B\xD0\x9A\xD0\x90"},            // ёлка
        {"ASCII then beyond", "caf\xC3\xA9", "CAF\xC3\x89"},                                              // café
        {"beyond then ASCII", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},                                  // été
        {"a letter without an upper form", "stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},                       // straße
        {"Greek final sigma", "\xCE\xBB\xCF\x82", "\xCE\x9B\xCE\xA3"},                                    // λς
        {"four-byte sequence kept", "a\xF0\x9F\x98\x80" "b", "A\xF0\x9F\x98\x80" "B"},
        {"cut sequence: the text as given", "ab\xC3", "ab\xC3"},
        {"stray continuation byte: as given", "ab\x80" "cd", "ab\x80" "cd"},
        {"overlong form: as given", "a\xC0\xAF", "a\xC0\xAF"},
        {"surrogate: as given", "x\xED\xA0\x80y", "x\xED\xA0\x80y"},
        {"bad byte after letters beyond ASCII: as given", "\xC3\xA9z\xFF", "\xC3\xA9z\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelLetters::Upper(c.text), c.upper) << c.name;
        // CodePoints gives nothing for malformed text, so those rows rest on the table alone.
        if (LevelLetters::CodePoints(c.text)) {
            EXPECT_EQ(LevelLetters::Upper(c.text), UpperByCodePoints(c.text)) << c.name;
        }
    }
}

}  // namespace
