#pragma once
// UTF-8 encoding and decoding of Unicode code points, shared by the level
// letters (strict: any ill-formed text is refused) and by text decoded from
// outside data (lenient: ill-formed sequences become U+FFFD).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lm {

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

}  // namespace lm
