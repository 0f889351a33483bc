#pragma once
// The ads scene (--scene Ads): the default ads controller over the mock-up
// platform, started by the consent step (KolbrinLegal, without a GDPR
// window), with buttons that ask for ads and a switch for being online. In
// the consent region (the consent SDK stand-in's default) ads wait for the
// consent form; out of it (--config {"ConsentSdk": {"inConsentRegion": false}})
// they start at once.
//
//   Canvas/Interstitial, Canvas/Rewarded, Canvas/RewardedOrInter: ask for an ad
//     (placement "ads_scene")
//   Canvas/Banner: the banner on and off (label "Banner: on" / "Banner: off")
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
    static constexpr const char* kGdprKey = "gdpr_accept_value";
    // Registers the scene builder and the mock-up ads templates.
    static void Register();
};

}  // namespace app
