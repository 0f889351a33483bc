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
    auto cps = CodePoints(utf8);
    if (!cps) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : *cps) engine::Utf8::Append(out, Upper(c));
    return out;
}

}  // namespace lm
