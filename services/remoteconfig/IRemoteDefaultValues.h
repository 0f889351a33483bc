#pragma once
// A holder of a key table, for RemoteConfigManager<T>::Initialize(holder).

#include <map>

#include "services/remoteconfig/RemoteConfigValue.h"

namespace lm {

template <typename T>
class IRemoteDefaultValues {
public:
    virtual ~IRemoteDefaultValues() = default;
    virtual std::map<T, RemoteConfigValue> Defaults() const = 0;
};

}  // namespace lm
