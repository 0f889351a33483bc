#include "game/level/LevelLetters.h"

#include <locale.h>
#include <wctype.h>

#include "engine/core/Utf8.h"

namespace lm {

namespace {
locale_t Utf8Locale() {
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}
}  // namespace

std::optional<std::vector<char32_t>> LevelLetters::CodePoints(std::string_view s) { return engine::Utf8::CodePoints(s); }

char32_t LevelLetters::Upper(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
    if (locale_t loc = Utf8Locale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
    return c;
}

std::string LevelLetters::Encode(char32_t c) { return engine::Utf8::Encode(c); }

std::string LevelLetters::Upper(std::string_view utf8) {
    std::string out(utf8);
    std::size_t i = 0;
    // ASCII letters in place, up to the first byte beyond ASCII.
    for (; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b >= 0x80) break;
        if (b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - ('a' - 'A'));
    }
    if (i == out.size()) return out;
    // The rest code point by code point; any ill-formed sequence leaves the whole text as it was.
    out.resize(i);
    for (std::size_t at = i; at < utf8.size();) {
        const engine::Utf8::Sequence seq = engine::Utf8::DecodeAt(utf8, at);
        if (!seq.valid) return std::string(utf8);
        engine::Utf8::Append(out, Upper(seq.codePoint));
        at += seq.length;
    }
    return out;
}

}  // namespace lm
