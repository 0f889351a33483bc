#pragma once
// A network the own mediator can load by one ad unit of the bidding answer.

#include <memory>

#include "engine/routine/Routine.h"
#include "monetisation/ads/IAdsPlatform.h"

namespace lm {

struct AdConfig;  // one ad unit of the bidding answer

class IKolbrinMediatorAdPlatform : public IAdsPlatform {
public:
    // Each returns a routine to await that ends when that load attempt has ended.
    virtual engine::Routine RequestRewardedVideoByAdConfig(std::shared_ptr<AdConfig> adConfig) = 0;
    virtual engine::Routine RequestInterstitialByAdConfig(std::shared_ptr<AdConfig> adConfig) = 0;
};

}  // namespace lm
