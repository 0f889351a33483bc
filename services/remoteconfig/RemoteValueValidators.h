#pragma once
// Checks that key tables attach to their remote values. Each receives the
// value's raw readings (the default stands in for a key absent on the service).

#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

#include "engine/json/Json.h"
#include "services/remoteconfig/IRemoteNativeWrapper.h"

namespace lm {

class RemoteValueValidators {
public:
    RemoteValueValidators() = delete;

    static bool IsGreaterOrEqualThen(const IRemoteNativeWrapper& value, std::int32_t checkValue);
    static bool IsGreaterOrEqualThen(const IRemoteNativeWrapper& value, float checkValue);
    static bool IsGreaterThen(const IRemoteNativeWrapper& value, std::int32_t checkValue);
    static bool IsGreaterThen(const IRemoteNativeWrapper& value, float checkValue);
    // from <= value < to.
    static bool IsRange(const IRemoteNativeWrapper& value, std::int32_t from, std::int32_t to);
    static bool IsRange(const IRemoteNativeWrapper& value, float from, float to);

    // The text split on the separator (empty parts kept) gives at least 2 parts.
    static bool IsSplitedBy(const IRemoteNativeWrapper& value, char separator);
    static bool IsSplitedByWithMinCount(const IRemoteNativeWrapper& value, int minCount, char separator);
    // The same, splitting on any of the characters of `separators`.
    static bool IsSplitedBy(const IRemoteNativeWrapper& value, std::string_view separators);
    static bool IsSplitedByWithMinCount(const IRemoteNativeWrapper& value, int minCount, std::string_view separators);

    // The text is JSON (not the literal null) that converts to T.
    template <typename T>
    static bool IsValidJson(const IRemoteNativeWrapper& value) {
        return ParsesAs<T>(value.GetRemoteString());
    }

    // Shared with the platform's class reads: the conversion of JSON text to T,
    // no value for text that is not JSON, the literal null, or does not fit T.
    template <typename T>
    static std::optional<T> ParseJsonAs(std::string_view text) {
        auto json = engine::ParseJson(text);
        if (!json || json->is_null()) return std::nullopt;
        try {
            return json->template get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

private:
    template <typename T>
    static bool ParsesAs(std::string_view text) {
        return ParseJsonAs<T>(text).has_value();
    }
};

}  // namespace lm
