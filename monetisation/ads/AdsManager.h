#pragma once
// The static ads facade. Every operation forwards to the plugged-in ads
// controller and answers false (or does nothing) while none is plugged in.

#include <memory>

namespace lm {

// What the facade reads from the game's ads controller.
class IAdsController {
public:
    virtual ~IAdsController() = default;
    // True once the controller's ad platform has finished initialising.
    virtual bool IsInited() const = 0;
    // True while an interstitial or rewarded ad covers the app.
    virtual bool IsHideApplicationByAds() const = 0;
};

class AdsManager {
public:
    static void SetController(std::shared_ptr<IAdsController> controller);
    static bool IsInited();
    static bool IsHideApplicationByAds();

private:
    static inline std::shared_ptr<IAdsController> _controller;
};

}  // namespace lm
