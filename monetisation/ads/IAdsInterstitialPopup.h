#pragma once
// A popup the controller may show before an interstitial and wait for.

#include "engine/core/Event.h"

namespace lm {

class IAdsInterstitialPopup {
public:
    virtual ~IAdsInterstitialPopup() = default;
    virtual engine::Event<>& OnClosed() = 0;
};

}  // namespace lm
