#pragma once
// UTF-8 encoding and decoding of Unicode code points, for every text the
// program reads or writes: strict readings refuse ill-formed text (level
// letters), lenient ones replace ill-formed sequences by U+FFFD (outside
// data, shown texts).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // One sequence read at a position of a text.
    struct Sequence {
        char32_t codePoint = kReplacement;  // U+FFFD when not valid
        std::size_t length = 1;             // bytes taken, at least 1
        bool valid = false;
    };

    // The sequence that starts at index (which must be inside the text). An
    // ill-formed one (stray or unknown lead byte, missing continuation bytes,
    // overlong form, surrogate, beyond U+10FFFF) is not valid; its length is
    // the lead byte plus the continuation bytes that follow it, up to the
    // number the lead byte announced.
    static Sequence DecodeAt(std::string_view text, std::size_t index);

    // The code points of a text; nullopt when any sequence is ill-formed.
    static std::optional<std::vector<char32_t>> CodePoints(std::string_view text);
    // The text with every ill-formed sequence replaced by U+FFFD.
    static std::string ReplaceInvalid(std::string_view text);

    // Appends the UTF-8 form of c; surrogates and values beyond U+10FFFF are
    // written as U+FFFD.
    static void Append(std::string& out, char32_t c);
    static std::string Encode(char32_t c);
};

// The UTF-8 form of a text of code points (non-scalars as U+FFFD).
std::string EncodeUtf8(std::u32string_view text);
// The code points of a text; ill-formed bytes become U+FFFD, one per bad
// byte (unlike Utf8::ReplaceInvalid, which takes one per bad sequence).
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace engine
