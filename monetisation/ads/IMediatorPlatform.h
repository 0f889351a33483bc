#pragma once
// A platform that creates, wires and starts child networks.

#include <string>
#include <vector>

#include "monetisation/ads/AdTypes.h"

namespace lm {

class IMediatorPlatform {
public:
    virtual ~IMediatorPlatform() = default;
    virtual void InitializePlatforms(const std::vector<MediatorTypes>& types, const std::string& uid) = 0;
};

}  // namespace lm
