#pragma once
// What a window does with the result of a rewarded ad (or its interstitial
// stand-in): Finished grants; Canceled hands the window back to the player;
// any other result opens the oops window, whose try-again repeats the
// window's request and whose close hands the window back.

#include <functional>

#include "monetisation/ads/AdTypes.h"

namespace lm {

class IWindowsManager;

class RewardedAdRoute {
public:
    RewardedAdRoute() = delete;

    struct Actions {
        std::function<void()> granted;
        std::function<void()> canceled;
        std::function<void()> retry;
        std::function<void()> oopsClosed;
    };
    static void Route(IWindowsManager* windows, RewardResult result, Actions actions);
};

}  // namespace lm
