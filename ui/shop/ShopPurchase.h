#pragma once
// The purchase behind a shop tile: online, the loading window opens and the
// store buys at the placement "shop", and when it answers the loading window
// closes before the tile hears the result; offline, the no-connection window
// opens with the retry given.

#include <functional>
#include <string>

#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"

namespace lm {

class IWindowsManager;

class ShopPurchase {
public:
    ShopPurchase() = delete;
    static constexpr const char* kPlacement = "shop";

    // True when the purchase started (online).
    static bool Start(IWindowsManager* windows, const std::string& productId, const BuyProductSink& sink,
                      const BuyProductSource& source, std::function<void(bool)> onBought,
                      std::function<void()> retry);
};

}  // namespace lm
