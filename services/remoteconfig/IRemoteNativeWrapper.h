#pragma once
// The raw remote readings of a value, as validators see them: the remote value,
// or the local default when the service holds none for the key.

#include <cstdint>
#include <string>

namespace lm {

class IRemoteNativeWrapper {
public:
    virtual ~IRemoteNativeWrapper() = default;
    virtual double GetRemoteDouble() const = 0;
    virtual std::int64_t GetRemoteLong() const = 0;
    virtual std::string GetRemoteString() const = 0;
};

}  // namespace lm
