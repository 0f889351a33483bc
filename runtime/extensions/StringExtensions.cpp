/*
 * Parses short texts into colours, weekdays, numbers and number maps, and builds display and URL
 * strings. The parsers in the unnamed namespace report failure as an empty optional, and their
 * callers turn that into a fallback: white for a colour, a skipped entry for a dictionary.
 * ParseDayOfWeek throws where TryParseDayOfWeek returns nothing. Key lookup is left to
 * LocalizationManager.
 */
#include "runtime/extensions/StringExtensions.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <stdexcept>

#include "ui/localization/LocalizationManager.h"

namespace lm {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA".
std::optional<Color32> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    for (char c : text)
        if (HexValue(c) < 0) return std::nullopt;
    // Starts as opaque white, so the forms without alpha digits keep alpha at 255.
    std::array<std::uint8_t, 4> ch{255, 255, 255, 255};
    const bool shortForm = n == 3 || n == 4;
    const std::size_t count = shortForm ? n : n / 2;
    for (std::size_t i = 0; i < count; ++i) {
        // A short digit stands for itself doubled, and d * 16 + d is d * 17: #F80 gives 255, 136,
        // 0, just as #FF8800 does.
        const int v = shortForm ? HexValue(text[i]) * 17 : HexValue(text[2 * i]) * 16 + HexValue(text[2 * i + 1]);
        ch[i] = static_cast<std::uint8_t>(v);
    }
    return Color32{ch[0], ch[1], ch[2], ch[3]};
}

Color32 HtmlColorOrWhite(std::string_view text) {
    // Declared outside the if because text may become a view of it, which the parser still reads
    // afterwards.
    std::string withHash;
    if (text.empty() || text.front() != '#') {
        withHash = "#";
        withHash += text;
        text = withHash;
    }
    return ParseHtmlColor(text).value_or(Color32{255, 255, 255, 255});
}

// A 32-bit integer: white space around, an optional sign, decimal digits.
std::optional<std::int32_t> ParseInt(std::string_view s) {
    s = TrimSpaces(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check rejects trailing characters, so 12x fails instead of giving 12; a number
    // beyond 32 bits fails through ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A finite 32-bit float: white space around, an optional sign, digits with a
// decimal point and an exponent.
std::optional<float> ParseFloat(std::string_view s) {
    s = TrimSpaces(s);
    std::string text(s);
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    const std::size_t first = (!text.empty() && text.front() == '-') ? 1 : 0;
    // from_chars would also accept inf and nan, so the first character after the sign must be a
    // digit or a point.
    if (first >= text.size() || !((text[first] >= '0' && text[first] <= '9') || text[first] == '.'))
        return std::nullopt;
    float v = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The pieces are views into the caller's text and must not outlive it. Empty pieces are kept: a,,b
// gives three, and an empty text gives one.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto at = s.find(sep);
        out.push_back(s.substr(0, at));
        if (at == std::string_view::npos) break;
        s.remove_prefix(at + 1);
    }
    return out;
}

// Reads 1-10,2-20 as key 1 with value 10 and key 2 with value 20. An entry without exactly one
// dash, or with a part that does not parse, is skipped; since the dash is the separator, 1--5
// splits into three pieces and is skipped too.
template <typename V, typename ParseValue>
std::map<std::int32_t, V> ToDictionary(std::string_view text, ParseValue parseValue) {
    std::map<std::int32_t, V> out;
    for (std::string_view part : Split(text, ',')) {
        const auto pieces = Split(part, '-');
        if (pieces.size() != 2) continue;
        const auto key = ParseInt(pieces[0]);
        const auto value = parseValue(pieces[1]);
        if (!key || !value) continue;
        // A repeated key discards the whole result, unlike a malformed entry, which costs only
        // itself.
        if (!out.emplace(*key, *value).second) return {};
    }
    return out;
}

// TryParseDayOfWeek casts the position to DayOfWeek, so the order must match that enumeration's
// numbers.
constexpr std::array<std::string_view, 7> kDayNames = {"sunday",   "monday", "tuesday", "wednesday",
                                                       "thursday", "friday", "saturday"};

}  // namespace

std::string StringExtensions::Translate(std::string_view key, bool emptyIfNotFound) {
    return LocalizationManager::TranslateKey(key, emptyIfNotFound);
}

void StringExtensions::Log(std::string_view) {}
void StringExtensions::Log(std::string_view, const Color&) {}
void StringExtensions::LogWarning(std::string_view) {}
void StringExtensions::LogWarning(std::string_view, const Color&) {}

Color StringExtensions::ToColor(std::string_view text) {
    const Color32 c = HtmlColorOrWhite(text);
    return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Color32 StringExtensions::ToColor32(std::string_view text) { return HtmlColorOrWhite(text); }

std::optional<DayOfWeek> StringExtensions::TryParseDayOfWeek(std::string_view text) {
    std::string lower(TrimSpaces(text));
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (std::size_t i = 0; i < kDayNames.size(); ++i)
        if (kDayNames[i] == lower) return static_cast<DayOfWeek>(i);
    return std::nullopt;
}

DayOfWeek StringExtensions::ParseDayOfWeek(std::string_view text) {
    if (auto day = TryParseDayOfWeek(text)) return *day;
    throw std::invalid_argument(fmt::format("[StringExtensions] '{}' is not a day of the week", text));
}

std::string StringExtensions::CutFloatString(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') out += c;
    return out;
}

// Other characters drop out first, so 12.5 kg gives 12.5 and -3 gives 3. A second point, as in
// 1.2.3, stops the parse early and gives 0.
float StringExtensions::CutFloat(std::string_view text) {
    const std::string kept = CutFloatString(text);
    if (kept.empty()) return 0.0f;
    float v = 0.0f;
    auto [end, ec] = std::from_chars(kept.data(), kept.data() + kept.size(), v);
    if (ec != std::errc() || end != kept.data() + kept.size()) return 0.0f;
    return v;
}

std::map<std::int32_t, std::int32_t> StringExtensions::ToIntDictionary(std::string_view text) {
    return ToDictionary<std::int32_t>(text, ParseInt);
}

std::map<std::int32_t, float> StringExtensions::ToFloatDictionary(std::string_view text) {
    return ToDictionary<float>(text, ParseFloat);
}

std::string StringExtensions::UrlEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, so that bytes of 128 and above shift to an index of 8 to 15 rather than a
        // negative one.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string StringExtensions::FormatNumber(std::int64_t n) {
    // The larger unit is tested first, and the division precedes formatting, so 1500 is formatted
    // as 1.5. Negative numbers fail both tests and take the last form whatever their size.
    if (n >= 1'000'000) return FormatText("{0:0.#M}", static_cast<double>(n) / 1'000'000.0);
    if (n >= 1'000) return FormatText("{0:0.#k}", static_cast<double>(n) / 1'000.0);
    return FormatText("{0:#,0}", n);
}

std::string StringExtensions::ArrayToString(const std::vector<std::string>& array, std::string_view separator,
                                            std::string_view postfix) {
    std::string out;
    for (std::size_t i = 0; i < array.size(); ++i) {
        out += array[i];
        // The postfix follows the last item only: a and b with separator + and postfix ! give
        // a+b!, while an empty array gives an empty text without the postfix.
        out += (i + 1 < array.size()) ? separator : postfix;
    }
    return out;
}

}  // namespace lm
