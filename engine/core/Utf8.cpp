/*
 * Converts between UTF-8 bytes and code points. The readers step through the text with DecodeAt
 * and differ in how they treat a bad sequence: CodePoints gives up, ReplaceInvalid writes a
 * replacement for the broken run, and DecodeUtf8 moves on a single byte. The writers go through
 * Append, which replaces values that are not Unicode scalars.
 */
#include "engine/core/Utf8.h"

namespace engine {
namespace {
// Surrogates, D800 to DFFF, are excluded because UTF-8 may not encode them.
bool IsScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }
}  // namespace

// The index must lie inside the text, since the first byte is read without a check.
Utf8::Sequence Utf8::DecodeAt(std::string_view text, std::size_t index) {
    const auto b0 = static_cast<unsigned char>(text[index]);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        // A continuation byte in first place, or F8 and above, starts no sequence.
        return {};
    }
    std::size_t k = 1;
    while (k <= extra && index + k < text.size()) {
        const auto b = static_cast<unsigned char>(text[index + k]);
        if ((b & 0xC0) != 0x80) break;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        ++k;
    }
    // Smallest value allowed for each count of extra bytes, which rejects overlong forms: C0 80
    // decodes to 0, below 0x80.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    const bool valid = k > extra && cp >= kMin[extra] && IsScalar(cp);
    // For a broken sequence k covers the lead and the continuation bytes that did fit. E2 82 41
    // gives length 2, so the 41 is decoded afresh as "A".
    return {valid ? cp : kReplacement, k, valid};
}

std::optional<std::vector<char32_t>> Utf8::CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = DecodeAt(text, i);
        if (!s.valid) return std::nullopt;
        out.push_back(s.codePoint);
        i += s.length;
    }
    return out;
}

std::string Utf8::ReplaceInvalid(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = DecodeAt(text, i);
        Append(out, s.codePoint);
        i += s.length;
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t c) {
    if (!IsScalar(c)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // 0x20AC splits into 2, 2 and 0x2C, written as E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::Encode(char32_t c) {
    std::string out;
    Append(out, c);
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) Utf8::Append(out, c);
    return out;
}

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8::Sequence s = Utf8::DecodeAt(utf8, i);
        out.push_back(s.codePoint);
        // After an error just one byte is passed, so E2 82 41 yields three entries here but two
        // characters in ReplaceInvalid.
        i += s.valid ? s.length : 1;
    }
    return out;
}

}  // namespace engine
