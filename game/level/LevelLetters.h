#pragma once
// Letters of a level as the board sees them: each grid cell and each word
// letter is one Unicode code point in UTF-8, compared in upper case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lm {

class LevelLetters {
public:
    // The code points of a UTF-8 text; nullopt when the text is not valid
    // UTF-8 (bad sequences, overlong forms, surrogates, beyond U+10FFFF).
    static std::optional<std::vector<char32_t>> CodePoints(std::string_view utf8);
    // The simple upper-case mapping of one code point (full Unicode table of
    // the C library; ASCII only when that table is not available).
    static char32_t Upper(char32_t c);
    // The text with every code point upper-cased; invalid UTF-8 is returned unchanged.
    static std::string Upper(std::string_view utf8);
    static std::string Encode(char32_t c);
};

}  // namespace lm
