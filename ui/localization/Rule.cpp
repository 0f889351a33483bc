/*
 * Builds the final string of a rule: translate the key, fill in the formats if there are any, add
 * prefix and postfix, then upper-case the whole. Upper-casing decodes the UTF-8 text one code
 * point at a time and copies invalid bytes through unchanged.
 */
#include "ui/localization/Rule.h"

#include <locale.h>
#include <wctype.h>

#include "engine/core/Utf8.h"
#include "ui/localization/LocalizationManager.h"

namespace lm {
namespace {

// The C.UTF-8 character classes, made once; null when the C library lacks them.
locale_t Utf8Ctype() {
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

char32_t Upper(char32_t c, locale_t loc) {
    // ASCII is mapped by arithmetic and needs no locale: 'a' (0x61) minus 0x20 gives 'A' (0x41).
    // Other characters stay as they are when the locale is null.
    if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c;
    if (!loc) return c;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
}

}  // namespace

std::string Rule::ToUpper(std::string_view utf8) {
    const locale_t loc = Utf8Ctype();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto seq = engine::Utf8::DecodeAt(utf8, i);
        if (seq.valid)
            engine::Utf8::Append(out, Upper(seq.codePoint, loc));
        else
            out.append(utf8.substr(i, seq.length));
        i += seq.length;
    }
    return out;
}

std::string Rule::GetText() const {
    std::string body = formats.empty() ? LocalizationManager::TranslateKey(key, EmptyIfNotTranslate)
                                       : FormatTexts(LocalizationManager::TranslateKey(key, false), formats);
    std::string result;
    result.reserve(prefix.size() + body.size() + postfix.size());
    result.append(prefix).append(body).append(postfix);
    return Upcase ? ToUpper(result) : result;
}

}  // namespace lm
