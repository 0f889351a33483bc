/*
 * Defines the policy layer between the static facade above and the ad platform below: shows and
 * settings come down through it, and events go up. The before-show, after-show, reward and
 * banner-enable events have no counterpart in IAdsPlatform, so an implementation has to raise them
 * itself. The platform's load-failed events have no counterpart here, so they stop at this layer.
 * Control also runs backwards, since a platform given the controller through SetController may
 * query its state while deciding what to show.
 */
#pragma once
// The contract of the ads controller: the facade talks to exactly one, and it
// holds the ads policy over exactly one platform. Times and delays are counts
// of seconds. Every record argument may be absent.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "monetisation/ads/AdInfo.h"
#include "monetisation/ads/AdTypes.h"
#include "monetisation/ads/IAdsInterstitialPopup.h"
#include "runtime/DateTime.h"

namespace lm {

class IAdsController {
public:
    using AdEvent = engine::Event<std::shared_ptr<AdInfo>>;
    using PlacedAdEvent = engine::Event<std::shared_ptr<AdInfo>, std::string>;
    // Asked before a show; calls the completion with the consent answer when it
    // cannot answer at once, and returns whether the show may go on now.
    using ConsentCheck = std::function<bool(std::function<void(bool)>)>;

    // The facade holds the controller as a shared pointer to this base and GetController casts it
    // down dynamically; both rely on the class being polymorphic.
    virtual ~IAdsController() = default;

    // Events are returned by reference so that subscribers connect to the implementation's own
    // object; a temporary or a copy would lose them.
    virtual engine::Event<bool>& OnBannerEnableChange() = 0;
    virtual engine::Event<>& OnInited() = 0;
    virtual AdEvent& OnBannerImpressionTracked() = 0;
    // The platform's event of this name carries only the record, so it cannot be relayed
    // unchanged: the string has to be added here.
    virtual PlacedAdEvent& OnInterstitialImpressionTracked() = 0;
    virtual PlacedAdEvent& OnRewardedImpressionTracked() = 0;
    // Loaded need not come before shown: the mock-up platform raises its loaded events inside the
    // show call, for full-screen ads after shown and impression.
    virtual AdEvent& OnBannerLoaded() = 0;
    virtual AdEvent& OnInterstitialLoaded() = 0;
    virtual AdEvent& OnRewardedLoaded() = 0;
    virtual engine::Event<>& OnBeforeInterstitialShow() = 0;
    virtual engine::Event<>& OnBeforeRewardShow() = 0;
    virtual engine::Event<>& OnRewardedReward() = 0;
    virtual engine::Event<>& OnAfterInterstitialShow() = 0;
    virtual engine::Event<>& OnAfterRewardShow() = 0;
    virtual AdEvent& OnBannerShown() = 0;
    virtual AdEvent& OnInterstitialShown() = 0;
    virtual AdEvent& OnRewardedShown() = 0;
    virtual AdEvent& OnInterstitialExpired() = 0;
    virtual AdEvent& OnRewardedExpired() = 0;
    virtual AdEvent& OnInterstitialClosed() = 0;
    virtual AdEvent& OnRewardedClosed() = 0;

    virtual bool IsInited() const = 0;
    virtual bool IsAdsRequested() const = 0;
    // The mock-up platform's ShowBanner reads this and shows nothing while it is false, so it has
    // to be true before the platform is asked for the banner.
    virtual bool IsBannerEnabled() const = 0;
    virtual bool IsInterEnabled() const = 0;
    // The mock-up platform answers IsRewardedReady with this value, so computing it from the
    // platform's readiness would recurse without end.
    virtual bool IsRewardEnabled() const = 0;
    virtual bool IsInterLoadAlways() const = 0;
    virtual bool IsInterPlaying() const = 0;
    virtual bool IsRewardPlaying() const = 0;
    virtual bool IsHideApplicationByAds() const = 0;
    virtual std::string CurrentInterstitialPlacement() const = 0;
    virtual std::string CurrentRewardedPlacement() const = 0;

    virtual void Initialize() = 0;
    virtual void ActivateAds() = 0;
    // AdsManager declares no counterpart for this call or RecacheAds; code that needs them has to
    // hold the controller itself, for example through GetController.
    virtual void OnAdsChanged(bool enabled) = 0;
    virtual void RecacheAds() = 0;
    virtual void SetCheckGoogleConsent(ConsentCheck checkCanShowWithGoogleConsent) = 0;
    virtual void SetConsentState(bool isGranted) = 0;

    virtual bool IsRewardedReady() = 0;
    // A platform reports reward and close through two separate callbacks, which an implementation
    // has to merge into the one RewardResult.
    virtual void ShowRewarded(const std::string& placement, std::function<void(RewardResult)> closeCallback) = 0;
    virtual void ShowRewardedOrInter(const std::string& placement,
                                     std::function<void(RewardResult)> closeRewardCallback) = 0;

    virtual void SetInterCustomCacheCondition(std::function<bool()> interCacheCondition) = 0;
    virtual void SetRewardResetInterDelay(bool isReset) = 0;
    virtual void SetDefaultInterstitialDelay(std::int32_t delay) = 0;
    virtual void SetExpireInterstitialTime(std::int32_t time) = 0;
    virtual void SetExpireRewardTime(std::int32_t time) = 0;
    virtual void SetCustomStartInterCheckGetter(std::function<bool()> startInterGetter) = 0;
    virtual void SetCustomInterDelayOnStart(std::int32_t interDelayOnStart) = 0;
    virtual void SetCustomInterstitialDelays(const std::string& placement, std::int32_t delay) = 0;
    virtual void SetCustomInterstitialPlaceActive(const std::string& placement, bool isActive) = 0;
    virtual void SetCustomRewardOrInterCondition(std::function<std::map<AdType, bool>()> conditions) = 0;
    virtual void SetBeforeInterPopupShower(std::function<std::shared_ptr<IAdsInterstitialPopup>()> interPopupShower) = 0;

    virtual bool IsInterstitialReady(const std::string& placement) = 0;
    virtual bool IsInterReadyByConditions(const std::string& placement) = 0;
    virtual bool IsInterReadyByPlatform(const std::string& placement) = 0;
    virtual bool IsPlacementInterstitialActive(const std::string& placement) = 0;
    virtual std::int32_t GetPlacementDelay(const std::string& placement) = 0;
    // The mock-up platform runs its close callback even when its show returns false. An
    // implementation that also reports a failed start itself has to guard against calling
    // closeCallback twice, as the facade promises exactly one call.
    virtual bool ShowInterstitial(const std::string& placement, std::function<void(bool)> closeCallback,
                                  bool withPopup) = 0;
    virtual bool IsReadyToCacheInterstitial() = 0;
    virtual void SetInterLoadAlways(bool isEnabled) = 0;

    virtual void SetBannerActive(bool active) = 0;
    virtual void SetWindowsHidden(bool hidden) = 0;
    virtual void SetBannerBackground(AdColor color) = 0;
    // The platform reports screen pixels, while this answer is scaled to canvasHeight: 150 pixels
    // on a screen 1500 high are 100 for a canvasHeight of 1000.
    virtual float GetBannerHeight(float canvasHeight) = 0;
    virtual void UpdateBanner() = 0;
    virtual void SetBannerHiddenCauseFullScreenAds(bool value) = 0;
    virtual void SetAfterRewardInterDelay(std::int32_t delay) = 0;
    // A local date and time.
    virtual void SetDisableAdsForTime(DateTime endDateTime) = 0;
};

}  // namespace lm
