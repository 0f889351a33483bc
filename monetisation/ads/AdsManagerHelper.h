#pragma once
// Which mediation SDKs to create for the install's attribution network.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "monetisation/ads/AdTypes.h"

namespace lm {

class AdsManagerHelper {
public:
    AdsManagerHelper() = delete;

    // The rules map attribution network names (and the fallback "default")
    // to a MediatorTypes name or "all". The network's own entry is used when
    // its value is usable, else the "default" entry; without either, [max].
    static std::vector<MediatorTypes> GetMediatorsListByCurrentAttributionNetwork(
        const std::optional<std::map<std::string, std::string>>& rules, const std::optional<std::string>& attNetwork);
};

}  // namespace lm
