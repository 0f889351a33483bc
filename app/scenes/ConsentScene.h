#pragma once
// The consent step's development scene (--scene Consent): the boot's
// seven-argument KolbrinLegal::Initialize over the start-up GDPR window, with
// the default controller over the mock-up ads platform; ads start through the
// consent platform. The scene setting "gdprPlatform" of the asset
// "Scenes/ConsentScene" is "Default" (the window shows until accepted) or
// "None" (this build's platform: no window).
//
//   Canvas/Interstitial      asks for an interstitial (placement "consent_scene")
//   Canvas/ShowConsent       KolbrinLegal::ShowConsent
//   Canvas/PrivacyOptions    KolbrinLegal::ShowConsentFromSettings
//   Canvas/Gdpr              "GDPR: waiting", then "GDPR: ended 1, accepted true"
//   Canvas/Region            "Region: consent" or "Region: outside" ("Region: -" before the step)
//   Canvas/Need              "Need: yes" or "Need: no"
//   Canvas/Ads               "Ads: started" or "Ads: not started"
//   Canvas/Saved             "Saved: ads 10, all 11, every ad purpose yes", or "Saved: nothing"
//   Canvas/Result            the last answer: "Interstitial: false", "Consent: true", "Privacy options: true"
//   GDPRWindow/Panel/Accept  the GDPR window's accept button
// The consent form is the consent SDK stand-in's (engine/sdk/ConsentSdk.h).

namespace app {

class ConsentScene {
public:
    static constexpr const char* kName = "Consent";
    static constexpr const char* kPlacement = "consent_scene";
    static constexpr const char* kGdprKey = "gdpr_accept_value";
    // Registers the scene builder and the mock-up ads templates.
    static void Register();
};

}  // namespace app
