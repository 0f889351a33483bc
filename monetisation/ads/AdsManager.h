#pragma once
// The static ads facade: the game, the consent step and the cross-promotion
// manager use ads only through it. It owns the one ad platform of the process,
// chosen on first use from the configuration asset "AdsPlatform"
// ({"platform": "Mockup"}), and forwards every operation to the one
// controller installed by SetController, whose events it re-raises as its
// own static events (subscribers may connect before SetController).
//
// Before SetController: IsInited, IsBannerEnabled and the other state read
// false (or empty, or 0); a show calls its callback at once with false or
// DisabledVideo; settings are ignored with a warning line. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "monetisation/ads/IAdsController.h"
#include "monetisation/ads/IAdsPlatform.h"

namespace lm {

class AdsManager {
public:
    AdsManager() = delete;

    static inline const std::string kPlatformAsset = "AdsPlatform";

    // The controller's events, re-raised.
    static inline engine::Event<bool> OnBannerEnableChange;
    static inline engine::Event<> OnInited;
    static inline IAdsController::AdEvent OnBannerImpressionTracked;
    static inline IAdsController::PlacedAdEvent OnInterstitialImpressionTracked;
    static inline IAdsController::PlacedAdEvent OnRewardedImpressionTracked;
    static inline IAdsController::AdEvent OnBannerLoaded;
    static inline IAdsController::AdEvent OnInterstitialLoaded;
    static inline IAdsController::AdEvent OnRewardedLoaded;
    static inline engine::Event<> OnBeforeInterstitialShow;
    static inline engine::Event<> OnBeforeRewardShow;
    static inline engine::Event<> OnRewardedReward;
    static inline engine::Event<> OnAfterInterstitialShow;
    static inline engine::Event<> OnAfterRewardShow;
    static inline IAdsController::AdEvent OnBannerShown;
    static inline IAdsController::AdEvent OnInterstitialShown;
    static inline IAdsController::AdEvent OnRewardedShown;
    static inline IAdsController::AdEvent OnInterstitialExpired;
    static inline IAdsController::AdEvent OnRewardedExpired;
    static inline IAdsController::AdEvent OnInterstitialClosed;
    static inline IAdsController::AdEvent OnRewardedClosed;

    // The process's ad platform, made on first use; never null.
    static IAdsPlatform* Platform();

    // Installs the controller (without one: an AdsDefaultController over
    // Platform()) and relays its events; a later call replaces the relays.
    static void SetController(std::shared_ptr<IAdsController> customController = nullptr);
    template <typename T>
    static T* GetController() {
        return dynamic_cast<T*>(_controller.get());
    }

    static bool IsInited();
    static bool IsBannerEnabled();
    static bool IsAdsRequested();
    static bool IsInterEnabled();
    static bool IsRewardEnabled();
    static bool IsInterPlaying();
    static bool IsRewardPlaying();
    static bool IsHideApplicationByAds();
    static std::string CurrentInterstitialPlacement();
    static std::string CurrentRewardedPlacement();

    // The ads module's remote keys with their defaults, then the controller's
    // start. Needs a registered remote-config service (RemoteConfigServices),
    // as RemoteConfigManager does.
    static void Initialize();
    static void SetCheckGoogleConsent(IAdsController::ConsentCheck checkGoogleConsent);
    static void ActivateAds();
    static void SetConsentState(bool isGranted);

    // ---- Rewarded
    static bool IsRewardedReady();
    static void ShowRewarded(const std::string& placement, std::function<void(RewardResult)> closeCallback);
    static void ShowRewardedOrInter(const std::string& placement, std::function<void(RewardResult)> closeRewardCallback);
    static void SetCustomRewardOrInterCondition(std::function<std::map<AdType, bool>()> condition);
    static void SetRewardResetInterDelay(bool isReset);
    static void SetAfterRewardInterDelay(std::int32_t delay);
    static void SetExpireRewardTime(std::int32_t time);

    // ---- Interstitial
    static void SetDefaultInterstitialDelay(std::int32_t delay);
    static void SetExpireInterstitialTime(std::int32_t time);
    static void SetInterAlwaysLoad(bool isEnabled);
    static void SetCustomStartInterCheckGetter(std::function<bool()> startInterGetter);
    static void SetCustomInterDelayOnStart(std::int32_t interDelayOnStart);
    static void SetCustomInterstitialDelays(const std::string& placement, std::int32_t delay);
    static void SetCustomInterstitialPlaceActive(const std::string& placement, bool isActive);
    static void SetBeforeInterPopupShower(std::function<std::shared_ptr<IAdsInterstitialPopup>()> interPopupShower);
    static bool IsInterstitialReady(const std::string& placement);
    static bool IsPlacementInterstitialActive(const std::string& placement);
    static std::int32_t GetPlacementDelay(const std::string& placement);
    // True when a show started; closeCallback(shown) runs exactly once.
    static bool ShowInterstitial(const std::string& placement, std::function<void(bool)> closeCallback,
                                 bool withPopup = false);

    // ---- Banner
    static void SetBannerActive(bool active);
    static void SetBannerBackground(AdColor color);
    // True: the window now on top permits the banner.
    static void SetWindowsHidden(bool hidden);
    // The banner's height in the units of a rectangle canvasHeight high; 0
    // without a controller.
    static float GetBannerHeight(float canvasHeight);

    static void SetDisableAdsForTime(DateTime endDateTime);

private:
    static IAdsController* Require(const char* operation);

    static inline IAdsPlatform* _platform = nullptr;
    static inline std::unique_ptr<IAdsPlatform> _ownedPlatform;
    static inline std::shared_ptr<IAdsController> _controller;
    static inline engine::ConnectionSet _relays;
};

}  // namespace lm
