/*
 * Turns file contents and HTTP bodies into UTF-8. Files are judged by their byte-order mark,
 * bodies by the charset in their Content-Type, and both share the same UTF-16 converter. Broken
 * input does not fail: damaged units become replacement characters, and an unknown charset leaves
 * the body as it came.
 */
#include "data/provider/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/Utf8.h"

namespace lm::detail {
namespace {
// The cast matters where char is signed: 0xFF would otherwise widen to a negative number and spoil
// the shifts.
std::uint8_t At(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

std::string FromUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size());
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return bigEndian ? (At(s, i) << 8 | At(s, i + 1)) : (At(s, i + 1) << 8 | At(s, i));
    };
    std::size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        std::uint32_t u = unit(i);
        // A high surrogate needs a full second unit after it. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. If the next unit is not a low surrogate, it is left for the next
        // round and decoded by itself.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size()) {
            const std::uint32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                engine::Utf8::Append(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                i += 2;
                continue;
            }
        }
        engine::Utf8::Append(out, u);  // a lone surrogate becomes U+FFFD
    }
    // An odd last byte becomes one replacement character.
    if (i < s.size()) engine::Utf8::Append(out, engine::Utf8::kReplacement);
    return out;
}

std::string FromUtf32(std::string_view s, bool bigEndian) {
    std::string out;
    std::size_t i = 0;
    for (; i + 3 < s.size(); i += 4) {
        // The top byte is widened before the shift by 24, which could overflow a signed int.
        const std::uint32_t cp = bigEndian ? (std::uint32_t(At(s, i)) << 24 | At(s, i + 1) << 16 | At(s, i + 2) << 8 | At(s, i + 3))
                                           : (std::uint32_t(At(s, i + 3)) << 24 | At(s, i + 2) << 16 | At(s, i + 1) << 8 | At(s, i));
        engine::Utf8::Append(out, cp);
    }
    if (i < s.size()) engine::Utf8::Append(out, engine::Utf8::kReplacement);
    return out;
}

std::string FromLatin1(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // A Latin-1 byte is its own code point: 0xE9 becomes U+00E9, two bytes in UTF-8.
    for (char c : s) engine::Utf8::Append(out, static_cast<unsigned char>(c));
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
}  // namespace

std::string DecodeFileText(std::string bytes) {
    std::string_view s(bytes);
    if (StartsWith(s, "\xEF\xBB\xBF")) return bytes.substr(3);
    // Must come before the UTF-16 test, because this mark begins with the UTF-16 one, FF FE. The
    // explicit length keeps the zero bytes, at which a plain literal would end.
    if (StartsWith(s, std::string_view("\xFF\xFE\x00\x00", 4))) return FromUtf32(s.substr(4), false);
    if (StartsWith(s, std::string_view("\x00\x00\xFE\xFF", 4))) return FromUtf32(s.substr(4), true);
    if (StartsWith(s, "\xFF\xFE")) return FromUtf16(s.substr(2), false);
    if (StartsWith(s, "\xFE\xFF")) return FromUtf16(s.substr(2), true);
    return bytes;
}

std::string DecodeBodyText(std::string body, std::string_view contentType) {
    std::string type(contentType);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto pos = type.find("charset=");
    if (pos == std::string::npos) return body;
    std::string charset = type.substr(pos + 8);
    // For charset="UTF-16LE"; x=1 the lowered text is cut at the semicolon and then loses its
    // quotes, leaving utf-16le. With no delimiter the rest of the header is taken.
    charset = charset.substr(0, charset.find_first_of("; \t"));
    charset.erase(std::remove(charset.begin(), charset.end(), '"'), charset.end());
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "ascii")
        return FromLatin1(body);
    std::string_view s(body);
    if (charset == "utf-16le") return FromUtf16(s, false);
    if (charset == "utf-16be") return FromUtf16(s, true);
    if (charset == "utf-16") {
        if (StartsWith(s, "\xFF\xFE")) return FromUtf16(s.substr(2), false);
        if (StartsWith(s, "\xFE\xFF")) return FromUtf16(s.substr(2), true);
        // Without a byte-order mark, plain utf-16 is read as big-endian.
        return FromUtf16(s, true);
    }
    return body;
}

}  // namespace lm::detail
