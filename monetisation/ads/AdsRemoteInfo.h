#pragma once
// The defaults of the ads module's remote keys, handed to
// RemoteConfigManager<AdsRemoteKey>::Initialize by AdsManager::Initialize.

#include <map>

#include "monetisation/ads/AdsRemoteKey.h"
#include "services/remoteconfig/RemoteConfigValue.h"

namespace lm {

class AdsRemoteInfo {
public:
    AdsRemoteInfo() = delete;

    // Built once, on first use.
    static const std::map<AdsRemoteKey, RemoteConfigValue>& defaults();
};

}  // namespace lm
