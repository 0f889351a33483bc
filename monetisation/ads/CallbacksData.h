#pragma once
// The callbacks of one running show, kept by a platform per ad type. Each is
// cleared right after its call, so a second close or reward notice of the
// same show calls nothing.

#include <functional>
#include <utility>

namespace lm {

class CallbacksData {
public:
    std::function<void()> RewardedCallback;  // absent for interstitials
    std::function<void()> CloseCallback;

    void CallRewarded() { CallOnce(RewardedCallback); }
    void CallClose() { CallOnce(CloseCallback); }

private:
    static void CallOnce(std::function<void()>& slot) {
        auto f = std::exchange(slot, nullptr);
        if (f) f();
    }
};

}  // namespace lm
