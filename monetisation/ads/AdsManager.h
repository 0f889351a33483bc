#pragma once
// The static ads facade. Every operation forwards to the plugged-in ads
// controller and answers false (or does nothing) while none is plugged in.

#include <memory>

#include "monetisation/ads/IAdsController.h"

namespace lm {

class AdsManager {
public:
    static void SetController(std::shared_ptr<IAdsController> controller);
    static bool IsInited();
    static bool IsHideApplicationByAds();

private:
    static inline std::shared_ptr<IAdsController> _controller;
};

}  // namespace lm
