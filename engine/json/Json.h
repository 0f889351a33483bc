#pragma once
// JSON helpers on nlohmann-json for records with named keys. Everything that
// reads outside data goes through the non-throwing forms here.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

// The deepest nesting of arrays and objects a text may have: far more than
// any file of the game needs. Copying, comparing, merging and writing a value
// recurse once per level, so deeper outside data could exhaust the stack.
inline constexpr std::size_t kMaxJsonDepth = 512;

// The deepest nesting of arrays and objects in a JSON text (brackets inside
// strings do not count).
inline std::size_t JsonNestingDepth(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// Parses text; nullopt (no exception) when it is not JSON or nests deeper than kMaxJsonDepth.
inline std::optional<Json> ParseJson(std::string_view text) {
    if (JsonNestingDepth(text) > kMaxJsonDepth) return std::nullopt;
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// A JSON number as a float; nullopt for anything else, and for a number
// beyond a float's range (which would read as an infinity).
inline std::optional<float> JsonFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

// The member `key` of an object converted to T, or fallback when the object,
// the member or its type does not fit (a number beyond a float's range does
// not fit a float). Never throws.
template <typename T>
T JsonGet(const Json& obj, std::string_view key, T fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else if constexpr (std::is_integral_v<T>) {
        if (it->is_number_integer() || it->is_number_unsigned()) {
            if (it->is_number_unsigned()) {
                auto v = it->template get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return fallback;
                return static_cast<T>(v);
            }
            auto v = it->template get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                return fallback;
            return static_cast<T>(v);
        }
        return fallback;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!it->is_number()) return fallback;
        const double v = it->template get<double>();
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return fallback;
        return static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else {
        try {
            return it->template get<T>();
        } catch (const Json::exception&) {
            return fallback;
        }
    }
}

// Converts a whole JSON value to T with from_json; nullopt when it does not fit.
template <typename T>
std::optional<T> JsonTo(const Json& j) {
    try {
        return j.template get<T>();
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// Parses and converts in one step.
template <typename T>
std::optional<T> JsonParseAs(std::string_view text) {
    auto j = ParseJson(text);
    if (!j) return std::nullopt;
    return JsonTo<T>(*j);
}

}  // namespace engine
