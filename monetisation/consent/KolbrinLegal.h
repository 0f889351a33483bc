#pragma once
// The static consent facade. The boot calls Initialize once, after the store
// and the splash logo, and waits for onGdprSuccessAccepted before it builds
// the game. Two steps run in order:
//   1. the GDPR step: the GDPR platform (NoGdprPlatform unless one was set)
//      says whether the start-up GDPR window must show; when it must,
//      onGdprShouldShow runs and the step waits for the window's accept;
//      then onGdprSuccessAccepted(the flag stored under the key is 1);
//   2. the consent step (PrepareConsent): the consent platform
//      (GoogleConsentPlatform, made on first use) gets a snapshot of the
//      facade's four events' subscribers and starts; it starts and activates
//      ads once consent allows.
// After start-up the facade answers the screens (consent region, consent
// need) and opens the consent or privacy-options form. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "monetisation/consent/AConsentPlatform.h"
#include "monetisation/consent/AGdprPlatform.h"
#include "monetisation/consent/IErrorView.h"
#include "monetisation/consent/IGdprPlatformView.h"

namespace lm {

class IdfaHelper;

class KolbrinLegal {
public:
    KolbrinLegal() = delete;

    static inline engine::Event<bool> OnConsentRegionChanged;
    static inline engine::Event<> OnConsentFormLoaded;
    static inline engine::Event<> OnConsentFormShown;
    static inline engine::Event<> OnConsentFormClosed;

    // The boot's form: stores the error view, the day-count function and the
    // blocking flag, then continues as the four-argument form.
    static void Initialize(IGdprPlatformView* gdprWindow, std::shared_ptr<IErrorView> errorWindow,
                           bool isConsentBlockFlow, std::function<int()> cmpDays, std::string overrideGdprKey,
                           std::function<void()> onGdprShouldShow, std::function<void(bool)> onGdprSuccessAccepted);
    // Stores the window (and listens to its accept), then the three-argument form.
    static void Initialize(IGdprPlatformView* gdprWindow, std::string overrideGdprKey,
                           std::function<void()> onGdprShouldShow, std::function<void(bool)> onGdprSuccessAccepted);
    // Stores the callbacks and the key, and starts the GDPR step.
    static void Initialize(std::string overrideGdprKey, std::function<void()> onGdprShouldShow,
                           std::function<void(bool)> onGdprSuccessAccepted);

    // Made on first use: NoGdprPlatform over the stored key.
    static AGdprPlatform& GdprPlatform();
    // Puts another GDPR platform in place (development scenes and tests).
    static void SetGdprPlatform(std::shared_ptr<AGdprPlatform> platform);
    // Made on first use: GoogleConsentPlatform with what Initialize stored.
    static AConsentPlatform& ConsentPlatform();

    // Whether the consent platform has been made (asking the answers below
    // before the consent step would make it without the step's values).
    static bool HasConsentPlatform();

    static void PrepareConsent();
    static bool IsConsentNeed();
    static bool IsConsentRegion();
    // The consent state the ad networks get: granted outside a consent region
    // or when every advertising purpose was consented; false while the
    // consent step has not made its platform (the platform is not asked).
    static bool IsAdsConsentGranted();
    static void ShowConsent(std::function<void(bool)> onSuccess = nullptr);
    static void ShowConsentFromSettings(std::function<void(bool)> onSuccess = nullptr);

    // The advertising-identifier bridge, made on first use.
    static lm::IdfaHelper* IdfaHelper();
    static bool IsIdfaNeed();
    [[nodiscard]] static engine::Connection OnIdfaRequested(std::function<void()> handler);

private:
    static void OnAcceptGdpr();
    static void OnGdprAnswer(bool shouldShow);
    static void EndGdprStep();
};

}  // namespace lm
