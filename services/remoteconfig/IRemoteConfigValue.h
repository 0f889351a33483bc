#pragma once
// The typed reads of one remote-configuration value.

#include <cstdint>
#include <string>
#include <variant>

namespace lm {

// A local default: a 32-bit integer, a float or a text; its type is the key's type.
using RemoteDefault = std::variant<std::monostate, std::int32_t, float, std::string>;

class IRemoteConfigValue {
public:
    virtual ~IRemoteConfigValue() = default;
    virtual const RemoteDefault& DefaultValue() const = 0;
    // isDefault true forces the local default.
    virtual std::int32_t GetInt(bool isDefault) const = 0;
    virtual float GetFloat(bool isDefault) const = 0;
    virtual std::string GetString(bool isDefault) const = 0;
};

}  // namespace lm
