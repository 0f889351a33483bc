/*
 * Fills numbered placeholders in a text from a list of typed arguments. FormatWith parses the text
 * and asks FormatArg::Formatted for the value of a placeholder; if the argument cannot take the
 * format, the whole text comes back as it was. Under a numeric format the value first becomes a
 * Decimal, a string of digits with an exponent, so that rounding, scaling and grouping work on
 * decimal digits rather than in binary floating point. Fixed and Custom both round that Decimal
 * before cutting it into integer and fraction text, since a carry can lengthen the integer part.
 */
#include "runtime/extensions/TextFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <deque>

namespace lm {
namespace {

// A number as decimal digits: value = 0.digits x 10^exp, with no leading or
// trailing zeros in digits (empty for zero).
struct Decimal {
    // May be set on a zero too (from -0.0, or a small negative rounded away), so code that writes
    // the sign checks IsZero as well.
    bool negative = false;
    std::string digits;
    int exp = 0;
};

// Restores the Decimal form after a change to the digits. Trailing zeros carry no value in
// 0.digits and just go, while each leading zero removed lowers the exponent: "05" with exp 1
// becomes "5" with exp 0, both 0.5.
void Trim(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    if (lead > 0) {
        d.digits.erase(0, lead);
        d.exp -= static_cast<int>(lead);
    }
    if (d.digits.empty()) d.exp = 0;
}

Decimal FromMagnitude(std::uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    if (magnitude == 0) return d;
    d.digits = fmt::format("{}", magnitude);
    d.exp = static_cast<int>(d.digits.size());
    Trim(d);
    return d;
}

Decimal FromSigned(std::int64_t v) {
    const auto bits = static_cast<std::uint64_t>(v);
    // Negating in unsigned arithmetic wraps, so the lowest int64 value gets its magnitude 2^63
    // without signed overflow.
    const std::uint64_t magnitude = v < 0 ? std::uint64_t(0) - bits : bits;
    return FromMagnitude(magnitude, v < 0);
}

// The first `precision` significant digits of a finite double.
Decimal FromDouble(double v, int precision) {
    Decimal d;
    d.negative = std::signbit(v);
    const double a = std::fabs(v);
    if (a == 0.0) return d;
    const std::string s = fmt::format("{:.{}e}", a, precision - 1);  // "d.ddde+XX"
    const auto e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits.push_back(s[i]);
    // The text has one digit before the point and Decimal has none, hence the + 1: 1.25 prints
    // with e+00 and becomes "125" with exp 1.
    d.exp = std::stoi(s.substr(e + 1)) + 1;
    Trim(d);
    return d;
}

// Rounds half away from zero to `frac` digits after the point.
void RoundTo(Decimal& d, int frac) {
    // The count of leading digits that survive. For 9.96 to one place, "996" with exp 1 keeps 2;
    // the next digit 6 rounds up, "99" turns to "00", a 1 goes in front and exp becomes 2, which
    // is 10.
    const int keep = d.exp + frac;
    // The first digit lies beyond the one that decides the rounding, so the value is under a tenth
    // of a unit and becomes zero, as 0.04 does to 0 places.
    if (keep < 0) {
        d.digits.clear();
        d.exp = 0;
        return;
    }
    if (keep >= static_cast<int>(d.digits.size())) return;
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    Trim(d);
}

// Empty rather than "0" for values below 1, so that the caller chooses whether a zero is shown.
// Zeros that Trim dropped come back here: "15" with exp 4 gives "1500".
std::string IntPart(const Decimal& d) {
    if (d.exp <= 0) return {};
    const auto n = static_cast<std::size_t>(d.exp);
    std::string s = d.digits.substr(0, std::min(n, d.digits.size()));
    if (s.size() < n) s.append(n - s.size(), '0');
    return s;
}

std::string FracPart(const Decimal& d) {
    if (d.exp >= static_cast<int>(d.digits.size())) return {};
    // A negative exponent counts the zeros between the point and the first digit: "5" with exp -1
    // gives "05", for 0.05.
    if (d.exp < 0) return std::string(static_cast<std::size_t>(-d.exp), '0') + d.digits;
    return d.digits.substr(static_cast<std::size_t>(d.exp));
}

std::string Group(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

bool IsZero(const Decimal& d) { return d.digits.empty(); }

std::string Fixed(Decimal d, int decimals, bool grouped) {
    RoundTo(d, decimals);
    std::string ip = IntPart(d);
    if (ip.empty()) ip.push_back('0');
    if (grouped) ip = Group(ip);
    std::string fp = FracPart(d);
    fp.append(static_cast<std::size_t>(decimals) - std::min(fp.size(), static_cast<std::size_t>(decimals)), '0');
    std::string out = (d.negative && !IsZero(d)) ? "-" : "";
    out += ip;
    if (decimals > 0) out += "." + fp;
    return out;
}

// ---- custom patterns ----

struct Token {
    char kind;  // '0', '#', '.', ',', '%', or 'L' for literal text
    std::string text;
};

// Literals leave here with kind 'L', so a quoted or escaped '0' or '.' is no longer taken for a
// mark. An unclosed quote takes the rest of the pattern, and a lone backslash at the end is
// dropped.
std::vector<Token> Tokenise(std::string_view p) {
    std::vector<Token> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\') {
            if (i + 1 < p.size()) out.push_back({'L', std::string(1, p[++i])});
        } else if (c == '\'' || c == '"') {
            const auto end = p.find(c, i + 1);
            const auto stop = end == std::string_view::npos ? p.size() : end;
            out.push_back({'L', std::string(p.substr(i + 1, stop - i - 1))});
            i = stop;
        } else if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%') {
            out.push_back({c, {}});
        } else {
            out.push_back({'L', std::string(1, c)});
        }
    }
    return out;
}

bool IsDigitMark(const Token& t) { return t.kind == '0' || t.kind == '#'; }

std::string Custom(Decimal d, std::string_view pattern) {
    std::vector<Token> tokens = Tokenise(pattern);
    // The first point splits the pattern; later points are ignored.
    std::vector<Token> intToks, fracToks;
    bool seenPoint = false;
    int percent = 0;
    for (auto& t : tokens) {
        if (t.kind == '%') {
            ++percent;
            t = {'L', "%"};
        }
        if (t.kind == '.') {
            seenPoint = true;
            continue;
        }
        (seenPoint ? fracToks : intToks).push_back(t);
    }
    // Commas: between digit marks they group; after the last digit mark of
    // the integer part each divides by 1000; elsewhere they mean nothing.
    bool grouping = false;
    int scale = 0;
    {
        int lastMark = -1, firstMark = -1;
        for (int i = 0; i < static_cast<int>(intToks.size()); ++i)
            if (IsDigitMark(intToks[static_cast<std::size_t>(i)])) {
                if (firstMark < 0) firstMark = i;
                lastMark = i;
            }
        std::vector<Token> kept;
        for (int i = 0; i < static_cast<int>(intToks.size()); ++i) {
            const Token& t = intToks[static_cast<std::size_t>(i)];
            if (t.kind != ',') {
                kept.push_back(t);
                continue;
            }
            if (firstMark >= 0 && i > firstMark && i < lastMark) grouping = true;
            else if (lastMark >= 0 && i > lastMark) ++scale;
        }
        intToks = std::move(kept);
        std::erase_if(fracToks, [](const Token& t) { return t.kind == ','; });
    }

    // Scaling only shifts the point, two places per '%' and three back per trailing comma: 1500
    // under "0,.0" goes from exp 4 to 1 and shows "1.5". Zero must keep exp 0, or IntPart would
    // pad it with zeros.
    if (!IsZero(d)) d.exp += 2 * percent - 3 * scale;

    int minInt = 0, firstInt = -1;
    for (int i = 0; i < static_cast<int>(intToks.size()); ++i) {
        const Token& t = intToks[static_cast<std::size_t>(i)];
        if (!IsDigitMark(t)) continue;
        if (firstInt < 0) firstInt = i;
        // Marks from the first '0' on each force a digit, so "#0#" needs at least 2.
        if (t.kind == '0' || minInt > 0) ++minInt;
    }
    int maxFrac = 0, minFrac = 0;
    for (const Token& t : fracToks) {
        if (!IsDigitMark(t)) continue;
        ++maxFrac;
        // On this side the last '0' decides: "#0#" shows at least 2 places and at most 3.
        if (t.kind == '0') minFrac = maxFrac;
    }

    RoundTo(d, maxFrac);
    const bool negative = d.negative && !IsZero(d);
    const bool anyMark = firstInt >= 0 || maxFrac > 0;

    std::string digits = IntPart(d);
    if (!anyMark) digits.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 12 under "0,000"
    // becomes "0012", then "0,012".
    if (static_cast<int>(digits.size()) < minInt)
        digits.insert(0, static_cast<std::size_t>(minInt) - digits.size(), '0');
    if (grouping) digits = Group(digits);

    // Integer digits fill the marks from the right; the leftmost mark takes
    // whatever is left.
    std::deque<std::string> pieces;
    // Literals between marks keep their places: 5551234 under "000-0000" gives four digits, the
    // dash, two digits, then the remaining 5 at the first mark, "555-1234".
    std::string rest = digits;
    for (int i = static_cast<int>(intToks.size()) - 1; i >= 0; --i) {
        const Token& t = intToks[static_cast<std::size_t>(i)];
        if (!IsDigitMark(t)) {
            pieces.push_front(t.text);
        } else if (i == firstInt) {
            pieces.push_front(rest);
            rest.clear();
        } else if (!rest.empty()) {
            std::string piece(1, rest.back());
            rest.pop_back();
            // A group comma uses up no mark of its own; it goes out with the digit to its left.
            if (piece == "," && !rest.empty()) {
                piece.insert(piece.begin(), rest.back());
                rest.pop_back();
            }
            pieces.push_front(piece);
        }
    }
    std::string out = negative ? "-" : "";
    for (auto& p : pieces) out += p;
    if (firstInt < 0) out += rest;  // no integer marks: the digits stand before the point

    std::string frac = anyMark ? FracPart(d) : std::string();
    if (static_cast<int>(frac.size()) < minFrac) frac.append(static_cast<std::size_t>(minFrac) - frac.size(), '0');
    // The point appears only with digits behind it, so 2 under "0.#" is "2".
    if (!frac.empty()) out += '.';
    std::size_t k = 0;
    for (const Token& t : fracToks) {
        if (IsDigitMark(t)) {
            if (k < frac.size()) out += frac[k];
            ++k;
        } else {
            out += t.text;
        }
    }
    return out;
}

// One ASCII letter with up to two digits. A lone letter such as "k" counts too and is then refused
// by Formatted, while "F100" is too long and goes to Custom.
bool IsStandardFormat(std::string_view f) {
    if (f.empty() || f.size() > 3) return false;
    const char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    for (std::size_t i = 1; i < f.size(); ++i)
        if (f[i] < '0' || f[i] > '9') return false;
    return true;
}

std::string ShortestText(double v, bool single) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    // A float is held as a double; narrowing it back gives 0.1 instead of the longer digits of its
    // double value.
    std::string s = single ? fmt::format("{}", static_cast<float>(v)) : fmt::format("{}", v);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

}  // namespace

std::string FormatArg::Text() const {
    switch (_kind) {
        case Kind::Text: return _text;
        case Kind::Bool: return _signed ? "True" : "False";
        case Kind::Signed: return fmt::format("{}", _signed);
        case Kind::Unsigned: return fmt::format("{}", _unsigned);
        case Kind::Float: return ShortestText(_double, true);
        case Kind::Double: return ShortestText(_double, false);
        case Kind::Enum: return _text.empty() ? fmt::format("{}", _signed) : _text;
        case Kind::Date:
            return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", _date.Month(), _date.Day(), _date.Year(),
                               _date.Hour(), _date.Minute(), _date.Second());
    }
    return {};
}

std::optional<std::string> FormatArg::Formatted(std::string_view format) const {
    if (format.empty()) return Text();
    switch (_kind) {
        case Kind::Text:
        case Kind::Bool: return Text();  // formats do not apply to them
        case Kind::Date:
            if (format == "G") return Text();
            return std::nullopt;
        default: break;
    }
    const bool integral = _kind == Kind::Signed || _kind == Kind::Unsigned || _kind == Kind::Enum;
    // NaN and the infinities have no exponent text for FromDouble to read, so they leave here with
    // their names whatever the format.
    if (!integral && !std::isfinite(_double)) return Text();
    Decimal d;
    if (_kind == Kind::Unsigned) d = FromMagnitude(_unsigned, false);
    else if (integral) d = FromSigned(_signed);
    else d = FromDouble(_double, _kind == Kind::Float ? 7 : 15);

    if (IsStandardFormat(format)) {
        const char letter = static_cast<char>(format[0] & ~0x20);  // upper case
        const bool hasPrecision = format.size() > 1;
        const int precision = hasPrecision ? std::stoi(std::string(format.substr(1))) : 0;
        switch (letter) {
            case 'D': {
                if (!integral) return std::nullopt;
                std::string digits = IntPart(d);
                if (digits.empty()) digits.push_back('0');
                // The precision counts digits, not the sign: -5 under "D3" is "-005".
                if (static_cast<int>(digits.size()) < precision)
                    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
                return (d.negative && !IsZero(d) ? "-" : "") + digits;
            }
            case 'F': return Fixed(d, hasPrecision ? precision : 2, false);
            case 'N': return Fixed(d, hasPrecision ? precision : 2, true);
            case 'G': return Text();
            default: return std::nullopt;
        }
    }
    return Custom(std::move(d), format);
}

// A failure at any point returns the format untouched, with doubled braces still doubled and
// earlier placeholders unfilled. Inserted texts are not scanned again, so braces in an argument
// are plain characters.
std::string FormatWith(std::string_view format, std::span<const FormatArg> args) {
    const std::string unchanged(format);
    std::string out;
    out.reserve(format.size() + 16);
    const std::size_t n = format.size();
    auto skipSpaces = [&](std::size_t& i) {
        while (i < n && format[i] == ' ') ++i;
    };
    for (std::size_t i = 0; i < n;) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return unchanged;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        skipSpaces(j);
        std::size_t index = 0;
        const std::size_t digitsStart = j;
        while (j < n && format[j] >= '0' && format[j] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[j] - '0');
            // The cap stops a long run of digits before index can overflow; the width below is
            // capped for the same reason.
            if (index > 1'000'000) return unchanged;
            ++j;
        }
        if (j == digitsStart) return unchanged;
        skipSpaces(j);
        int width = 0;
        bool left = false;
        if (j < n && format[j] == ',') {
            ++j;
            skipSpaces(j);
            if (j < n && format[j] == '-') {
                left = true;
                ++j;
            }
            const std::size_t ws = j;
            while (j < n && format[j] >= '0' && format[j] <= '9') {
                width = width * 10 + (format[j] - '0');
                if (width > 10'000) return unchanged;
                ++j;
            }
            if (j == ws) return unchanged;
            skipSpaces(j);
        }
        std::string_view spec;
        if (j < n && format[j] == ':') {
            // The first '}' ends the format, even inside quotes, so a pattern cannot contain one.
            const auto close = format.find('}', j + 1);
            if (close == std::string_view::npos) return unchanged;
            spec = format.substr(j + 1, close - j - 1);
            j = close;
        }
        if (j >= n || format[j] != '}') return unchanged;
        if (index >= args.size()) return unchanged;
        std::optional<std::string> text = args[index].Formatted(spec);
        if (!text) return unchanged;
        // The width is a minimum: "ab" under "{0,-4}" gets two spaces after it, and a longer text
        // is not cut.
        if (static_cast<int>(text->size()) < width) {
            const std::string pad(static_cast<std::size_t>(width) - text->size(), ' ');
            *text = left ? *text + pad : pad + *text;
        }
        out += *text;
        i = j + 1;
    }
    return out;
}

// The arguments become Text ones, which ignore number formats: "5" under "{0:D2}" stays "5".
std::string FormatTexts(std::string_view format, const std::vector<std::string>& args) {
    std::vector<FormatArg> list;
    list.reserve(args.size());
    for (const auto& a : args) list.emplace_back(a);
    return FormatWith(format, list);
}

}  // namespace lm
