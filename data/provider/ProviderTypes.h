#pragma once
// Shared types of the data providers: byte blocks, the callbacks through
// which every asynchronous load and save reports, and the helpers that run a
// caller's callback and (de)serialise JSON without letting errors escape.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace lm {

using Bytes = std::vector<std::uint8_t>;
using OnStringLoaded = std::function<void(std::optional<std::string>)>;
using OnBytesLoaded = std::function<void(std::optional<Bytes>)>;
using OnSaved = std::function<void(bool)>;

namespace detail {

// Runs a caller's callback when there is one; a throw is logged under the
// provider's name and goes no further.
template <typename F, typename... A>
void InvokeCallback(std::string_view who, const F& callback, A&&... args) noexcept {
    if (!callback) return;
    try {
        callback(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        engine::Log::Error("[{}] a callback failed: {}", who, e.what());
    } catch (...) {
        engine::Log::Error("[{}] a callback failed with an unknown exception", who);
    }
}

// JSON text parsed into a T (from_json); T's default for none, the empty
// text, or anything that does not parse or convert.
template <typename T>
T ParseJsonOrDefault(const std::optional<std::string>& text) noexcept {
    if (!text || text->empty()) return T{};
    try {
        auto value = engine::JsonParseAs<T>(*text);
        return value ? std::move(*value) : T{};
    } catch (...) {
        return T{};
    }
}

// A value as compact JSON text (to_json); nullopt when it cannot be written
// (a conversion that throws, text that is not UTF-8).
template <typename T>
std::optional<std::string> WriteJson(const T& value) noexcept {
    try {
        engine::Json j = value;
        return j.dump();
    } catch (...) {
        return std::nullopt;
    }
}

inline std::string ToText(const Bytes& b) { return std::string(b.begin(), b.end()); }
inline Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

}  // namespace detail
}  // namespace lm
