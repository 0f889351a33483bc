#pragma once
// What leaving the shop (its back button, a switch away from the shop tab)
// may open first while a rewarded ad is ready and the remote switch
// bonus_gift_enabled is on: the bonus-gift window when a gift may be taken
// now, else, once a calendar day and only when no gift is left today, the
// no-rewards-today window. The continuation runs when the pop-up has closed.

#include <functional>

namespace lm {
class IWindowsManager;
}

namespace Client {

class ShopLeaveOffer {
public:
    ShopLeaveOffer() = delete;
    // True when a pop-up opened (the continuation then waits for its close).
    static bool TryOpen(lm::IWindowsManager& windows, std::function<void()> continuation);
};

}  // namespace Client
