#pragma once
// Composite formatting in the form the game's texts use: "{0}", "{1,-6}",
// "{0:D2}", "{0:00}", "{0:0.#k}", "{0:#,0}", "{0:F1}", "{0:N0}", "{0:G}".
// The culture is the C locale: "." before decimals, "," between thousands.
//
// Format strings of a placeholder:
//   D[n]        integers: at least n digits
//   F[n], N[n]  fixed decimals (2 by default); N also groups thousands
//   G or none   the value's own text (ToText)
//   anything else is a custom number pattern: '0' a digit that is always
//   shown, '#' a digit shown when significant, '.' the decimal point, ','
//   between digit marks groups thousands and right before the point (or at
//   the end) divides by 1000, '%' multiplies by 100; text in quotes and
//   \-escaped characters are copied, other characters too.
// Numbers round half away from zero on the value's decimal digits (15
// significant digits for a double, 7 for a float), so 1.25 with "0.#" is 1.3.
// Dates take "G" (or nothing): "MM/dd/yyyy HH:mm:ss".
//
// A placeholder past the arguments, a malformed placeholder or a format that
// does not suit its argument (D on a fraction) leaves the whole text as it is.

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/NamedEnum.h"
#include "runtime/DateTime.h"

namespace lm {

// One argument of a composite format.
class FormatArg {
public:
    enum class Kind { Text, Bool, Signed, Unsigned, Float, Double, Date, Enum };

    FormatArg() = default;
    FormatArg(std::string_view s) : _kind(Kind::Text), _text(s) {}
    FormatArg(const std::string& s) : _kind(Kind::Text), _text(s) {}
    FormatArg(const char* s) : _kind(Kind::Text), _text(s ? s : "") {}
    FormatArg(bool b) : _kind(Kind::Bool), _signed(b ? 1 : 0) {}
    FormatArg(char c) : _kind(Kind::Text), _text(1, c) {}
    template <std::signed_integral I>
        requires(!std::same_as<I, char>)
    FormatArg(I v) : _kind(Kind::Signed), _signed(static_cast<std::int64_t>(v)) {}
    template <std::unsigned_integral U>
        requires(!std::same_as<U, bool> && !std::same_as<U, char>)
    FormatArg(U v) : _kind(Kind::Unsigned), _unsigned(static_cast<std::uint64_t>(v)) {}
    FormatArg(float v) : _kind(Kind::Float), _double(v) {}
    FormatArg(double v) : _kind(Kind::Double), _double(v) {}
    FormatArg(const DateTime& d) : _kind(Kind::Date), _date(d) {}
    // An enumeration: its member's name as text (when it declares names),
    // its number under numeric formats.
    template <typename E>
        requires std::is_enum_v<E>
    FormatArg(E e) : _kind(Kind::Enum), _signed(static_cast<std::int64_t>(e)) {
        if constexpr (engine::NamedEnum<E>) _text = std::string(engine::EnumName(e));
    }
    // An absent value reads as the empty text.
    template <typename T>
    FormatArg(const std::optional<T>& v) : FormatArg(v ? FormatArg(*v) : FormatArg(std::string_view())) {}

    Kind kind() const { return _kind; }

    // The value's own text: texts as they are, "True"/"False", decimal
    // integers, the shortest text that reads back as the same float or
    // double, dates in "G" form, enumeration members by name.
    std::string Text() const;
    // The value under one format string; none when the format does not suit it.
    std::optional<std::string> Formatted(std::string_view format) const;

private:
    Kind _kind = Kind::Text;
    std::string _text;
    std::int64_t _signed = 0;
    std::uint64_t _unsigned = 0;
    double _double = 0.0;
    DateTime _date;
};

// Fills the placeholders of format with args (see the top of this file).
std::string FormatWith(std::string_view format, std::span<const FormatArg> args);

template <typename... A>
std::string FormatText(std::string_view format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return FormatWith(format, std::span<const FormatArg>(list, sizeof...(A)));
}

// Arguments that are all texts (a localisation rule's format list).
std::string FormatTexts(std::string_view format, const std::vector<std::string>& args);

// The value's own text (FormatArg::Text).
template <typename T>
std::string ToText(const T& value) {
    return FormatArg(value).Text();
}

}  // namespace lm
