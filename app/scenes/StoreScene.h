#pragma once
// The store's development scene (--scene Store): the game's start-up as the
// boot runs it (GameStartup.h) over the mock-up ads platform and the
// purchasing stand-in: the ads policy from the remote values (--config sets
// them through "RemoteConfigValues"), the store with the game's catalogue,
// the consent step, and after it the wallet. Buttons buy each product
// (placement "shop"), restore and ask for an interstitial.
//
//   Canvas/Buy_remove_ads, Canvas/Buy_coins_small_pack, Canvas/Buy_coins_medium_pack,
//   Canvas/Buy_coins_big_pack   buy; their labels show the price texts
//                               ("350 coins: $2.99")
//   Canvas/Restore              restores the purchases
//   Canvas/Interstitial         asks for an interstitial (placement "store_scene")
//   Canvas/Online               whether the device counts as online ("Online: on" at the start)
//   Canvas/Store                "Store: starting", "Store: ready", "Store: failed PurchasingUnavailable"
//   Canvas/Coins                the wallet's coins ("Coins: 50"; "Coins: -" before the wallet)
//   Canvas/NoAds                "No ads: off" or "No ads: on"
//   Canvas/Ads                  "Ads: not started", "Ads: on", "Ads: off" (interstitials and banner)
//   Canvas/Result               the last answer: "Bought coins_medium_pack: true", "Restore: true",
//                               "Interstitial: false"
// The store's confirmation window is StoreConfirm (engine/sdk/PurchasingStandIn.h),
// the ads' panels sit on MockupAdsCanvas (MockupAdsPlatform.h).

namespace app {

class StoreScene {
public:
    static constexpr const char* kName = "Store";
    static constexpr const char* kPlacement = "store_scene";
    // Registers the scene builder and the templates it uses.
    static void Register();
};

}  // namespace app
