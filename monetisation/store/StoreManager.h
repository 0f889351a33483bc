#pragma once
// The static store facade: what the ads controller reads of the store. The
// purchase controller behind it comes with the store itself; until one is
// installed the player owns no product.

#include "engine/core/Event.h"

namespace lm {

class StoreManager {
public:
    StoreManager() = delete;

    // The no-ads state changed; the argument is the new state.
    static inline engine::Event<bool> OnNoAdsChanged;

    // Whether the player owns a no-ads product; false while the store has no
    // purchase controller.
    static bool IsNoAds();
};

}  // namespace lm
