#pragma once
// The ads scene (--scene Ads): the default ads controller over the mock-up
// platform, started as the consent step starts it (Initialize, then
// ActivateAds on the first OnInited), with buttons that ask for ads and
// switches for the consent gate and for being online.
//
//   Canvas/Interstitial, Canvas/Rewarded, Canvas/RewardedOrInter: ask for an ad
//     (placement "ads_scene")
//   Canvas/Banner: the banner on and off (label "Banner: on" / "Banner: off")
//   Canvas/Consent: the consent gate (on: every show may pass; off: no gate)
//   Canvas/Online: whether the device is online
//   Canvas/Result: the last result ("Interstitial: true", "Rewarded: Finished", ...)
//   Canvas/Callbacks: how many results came ("Callbacks: N")
//
// The ads themselves appear on the mock-up platform's canvas (MockupAdsPlatform.h).

namespace app {

class AdsScene {
public:
    static constexpr const char* kName = "Ads";
    static constexpr const char* kPlacement = "ads_scene";
    // Registers the scene builder and the mock-up ads templates.
    static void Register();
};

}  // namespace app
