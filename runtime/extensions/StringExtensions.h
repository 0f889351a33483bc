#pragma once
// Text helpers: translation by localisation key, colours from hex text, days
// of the week, number cutting and small dictionaries from text, URL escaping,
// short number forms and log-friendly joins. Everything here works in the C
// locale ("." before decimals). Main thread only (Translate reads the
// localisation tables).

#include <cstdint>

#include "engine/canvas/Geometry.h"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/extensions/TextFormat.h"

namespace lm {

// A colour with float channels from 0 to 1.
using Color = engine::Color;

// A colour with 8-bit channels.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

class StringExtensions {
public:
    StringExtensions() = delete;

    // What a colour text that does not parse gives.
    static constexpr Color WHITE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

    // The key's text in the current language, else in the default language,
    // else the key itself (or the empty text when emptyIfNotFound is set).
    // An empty key gives the empty text.
    static std::string Translate(std::string_view key, bool emptyIfNotFound = false);

    // The framework's own log lines are left out of the game: these do nothing.
    static void Log(std::string_view text);
    static void Log(std::string_view text, const Color& color);
    static void LogWarning(std::string_view text);
    static void LogWarning(std::string_view text, const Color& color);

    // Hex colour text in the forms RGB, RGBA, RRGGBB and RRGGBBAA, with or
    // without a leading "#"; anything else (colour names too) gives white.
    static Color ToColor(std::string_view text);
    static Color32 ToColor32(std::string_view text);

    // "sunday" ... "saturday", any case, white space around allowed. Any other
    // text throws std::invalid_argument naming the text.
    static DayOfWeek ParseDayOfWeek(std::string_view text);
    // The same, none instead of the error.
    static std::optional<DayOfWeek> TryParseDayOfWeek(std::string_view text);

    // Keeps only the characters of "1234567890.", in order.
    static std::string CutFloatString(std::string_view text);
    // CutFloatString read as a number; 0 when it is not one ("1.2.3", "").
    static float CutFloat(std::string_view text);

    // "1-10,2-20" gives {1: 10, 2: 20}. Parts that do not split into exactly
    // two numbers at "-" are skipped (so negative numbers never make an
    // entry). A key given twice spoils the whole text: the result is empty.
    static std::map<std::int32_t, std::int32_t> ToIntDictionary(std::string_view text);
    static std::map<std::int32_t, float> ToFloatDictionary(std::string_view text);

    // Percent-encodes every byte but the unreserved characters A-Z a-z 0-9
    // - . _ ~, with upper-case hex: "a b+c" gives "a%20b%2Bc".
    static std::string UrlEscape(std::string_view text);

    // 999 -> "999", 1500 -> "1.5k", 1250 -> "1.3k", 999999 -> "1000k",
    // 2345678 -> "2.3M", -5000 -> "-5,000".
    static std::string FormatNumber(std::int64_t n);

    // Each element followed by the separator, the last by the postfix:
    // {a, b, c} gives "a,b,c;". No elements give the empty text.
    static std::string ArrayToString(const std::vector<std::string>& array, std::string_view separator = ",",
                                     std::string_view postfix = ";");

    // "{ a: 1, b: null}" for logs: keys and values in their own text forms
    // (ToText), "null" for an absent value (empty optional or null pointer);
    // an empty map gives "{ }".
    template <typename Map>
    static std::string DictionaryToJsonString(const Map& map) {
        if (map.empty()) return "{ }";
        std::string out = "{ ";
        std::size_t left = map.size();
        for (const auto& [key, value] : map) {
            out += ToText(key);
            out += ": ";
            out += ValueText(value);
            if (--left > 0) out += ", ";
        }
        out += "}";
        return out;
    }
    template <typename Map>
    static std::string DictionaryToJsonString(const Map* map) {
        return map ? DictionaryToJsonString(*map) : "{ }";
    }

private:
    template <typename V>
    static std::string ValueText(const V& v) {
        if constexpr (std::is_pointer_v<V>) {
            return v ? ToText(*v) : "null";
        } else if constexpr (requires { v.has_value(); *v; }) {
            return v.has_value() ? ToText(*v) : "null";
        } else if constexpr (requires { v.get(); *v; static_cast<bool>(v); }) {
            return v ? ToText(*v) : "null";
        } else {
            return ToText(v);
        }
    }
};

}  // namespace lm
