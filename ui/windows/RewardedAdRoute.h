#pragma once
// What a window does with the result of a rewarded ad (or its interstitial
// stand-in): Finished grants; Canceled hands the window back to the player;
// any other result opens the oops window, whose try-again repeats the
// window's request and whose close hands the window back.

#include <functional>
#include <string>

#include "engine/core/Weak.h"
#include "monetisation/ads/AdTypes.h"
#include "monetisation/ads/AdsManager.h"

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

    // Asks for the ad at the placement for a window, whose members answer
    // while it lives: granted; again (the oops window's try-again); handBack
    // (a cancel, the oops window's close).
    template <typename W>
    static void Show(W* window, const std::string& placement, void (W::*granted)(), void (W::*again)(),
                     void (W::*handBack)()) {
        const engine::Weak<W> self(window);
        AdsManager::ShowRewardedOrInter(placement, [self, granted, again, handBack](RewardResult result) {
            W* w = self.Get();
            if (!w) return;
            auto call = [self](void (W::*member)()) {
                return [self, member] {
                    if (W* x = self.Get()) (x->*member)();
                };
            };
            Route(w->Manager(), result,
                  {.granted = call(granted), .canceled = call(handBack), .retry = call(again),
                   .oopsClosed = call(handBack)});
        });
    }
};

}  // namespace lm
