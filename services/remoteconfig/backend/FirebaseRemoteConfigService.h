#pragma once
// The device's remote-config service over the Firebase SDK (the desktop
// stand-in in engine/sdk): readings of the active values, fetch and
// activation with their completions on the main thread.

#include "services/remoteconfig/backend/IRemoteConfigService.h"

namespace lm {

class FirebaseRemoteConfigService : public IRemoteConfigService {
public:
    bool HasValue(const std::string& key) const override;
    std::optional<std::int64_t> GetLong(const std::string& key) const override;
    std::optional<double> GetDouble(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;

    void FetchAsync(std::chrono::seconds cacheExpiration, FetchCallback done) override;
    // True once the values of a successful fetch (of any run) are active; the
    // SDK's own result only tells whether the activation changed them.
    void ActivateAsync(ActivateCallback done) override;
    RemoteFetchStatus LastFetchStatus() const override;
};

}  // namespace lm
