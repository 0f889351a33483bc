#pragma once
// The ads policy over one platform: whether an ad may show now (consent gate,
// start-up state, switches, pacing clocks), the shows and their results, the
// potential events of analytics, the banner's visibility and height, the
// lifetime of loaded ads and a temporary ads-off date.
//
// Every show calls its callback exactly once: interstitials with whether an
// interstitial was on screen, rewarded shows with a RewardResult. Without a
// consent gate no show passes. The game derives its own controller from this
// one; the state below is open to it. Operations marked `final` are not meant
// to be replaced. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "monetisation/ads/IAdsController.h"
#include "monetisation/ads/IAdsPlatform.h"
#include "runtime/DateTime.h"

namespace lm {

class AdsDefaultController : public IAdsController {
public:
    static inline const std::string NO_ADS_TEMPORARY_DISABLING = "no_ads_temporary_disabling";
    static inline const std::string NO_ADS_TEMPORARY_DISABLING_TIMER = "no_ads_temporary_disabling_timer";
    static constexpr std::int32_t kStartCheckSeconds = 2;

    // The platform is not owned and outlives the controller. It is told
    // SetController(this), its events are subscribed and it gets the expiry
    // times of loaded ads (3600 s each). A platform keeps the controller it
    // was given last.
    explicit AdsDefaultController(IAdsPlatform* platform);
    AdsDefaultController(const AdsDefaultController&) = delete;
    AdsDefaultController& operator=(const AdsDefaultController&) = delete;

    // ---- Events
    engine::Event<bool>& OnBannerEnableChange() override { return _onBannerEnableChange; }
    engine::Event<>& OnInited() final { return _onInited; }
    AdEvent& OnBannerImpressionTracked() override { return _onBannerImpressionTracked; }
    PlacedAdEvent& OnInterstitialImpressionTracked() override { return _onInterstitialImpressionTracked; }
    PlacedAdEvent& OnRewardedImpressionTracked() override { return _onRewardedImpressionTracked; }
    AdEvent& OnBannerLoaded() override { return _onBannerLoaded; }
    AdEvent& OnInterstitialLoaded() override { return _onInterstitialLoaded; }
    AdEvent& OnRewardedLoaded() override { return _onRewardedLoaded; }
    engine::Event<>& OnBeforeInterstitialShow() override { return _onBeforeInterstitialShow; }
    engine::Event<>& OnBeforeRewardShow() override { return _onBeforeRewardShow; }
    engine::Event<>& OnRewardedReward() override { return _onRewardedReward; }
    engine::Event<>& OnAfterInterstitialShow() override { return _onAfterInterstitialShow; }
    engine::Event<>& OnAfterRewardShow() override { return _onAfterRewardShow; }
    AdEvent& OnBannerShown() override { return _onBannerShown; }
    AdEvent& OnInterstitialShown() override { return _onInterstitialShown; }
    AdEvent& OnRewardedShown() override { return _onRewardedShown; }
    AdEvent& OnInterstitialExpired() override { return _onInterstitialExpired; }
    AdEvent& OnRewardedExpired() override { return _onRewardedExpired; }
    AdEvent& OnInterstitialClosed() override { return _onInterstitialClosed; }
    AdEvent& OnRewardedClosed() override { return _onRewardedClosed; }

    // ---- State
    bool IsInited() const final { return _isInited; }
    bool IsAdsRequested() const final { return _isAdsRequested; }
    bool IsBannerEnabled() const final { return _isBannerEnabled; }
    bool IsInterEnabled() const final { return _isInterEnabled; }
    bool IsRewardEnabled() const final { return _isRewardEnabled; }
    bool IsInterLoadAlways() const final { return _isInterLoadAlways; }
    bool IsInterPlaying() const final { return _isInterPlaying; }
    bool IsRewardPlaying() const final { return _isRewardPlaying; }
    bool IsHideApplicationByAds() const final { return _isHideApplicationByAds; }
    std::string CurrentInterstitialPlacement() const final { return _currentInterstitialPlacement; }
    std::string CurrentRewardedPlacement() const final { return _currentRewardedPlacement; }

    // ---- Start and switches
    // Nothing once it ran, or while the player is in a consent region and
    // consent is still needed.
    void Initialize() override;
    virtual void InitializePlatforms();
    void RecacheAds() override;
    // Once, after the platform's start: follows the store's no-ads state.
    void ActivateAds() override;
    virtual void OnNoAdsChanged(bool isNoAds);
    void OnAdsChanged(bool enabled) override;
    void SetConsentState(bool isGranted) override;
    // The gate asked before every show; none refuses every show.
    void SetCheckGoogleConsent(ConsentCheck checkCanShowWithGoogleConsent) final;

    // ---- Settings
    void SetInterCustomCacheCondition(std::function<bool()> interCacheCondition) final;
    void SetRewardResetInterDelay(bool isReset) final;
    void SetDefaultInterstitialDelay(std::int32_t delay) override;
    void SetExpireInterstitialTime(std::int32_t time) override;
    void SetExpireRewardTime(std::int32_t time) override;
    void SetCustomStartInterCheckGetter(std::function<bool()> startInterGetter) final;
    void SetCustomInterDelayOnStart(std::int32_t interDelayOnStart) final;
    void SetCustomInterstitialDelays(const std::string& placement, std::int32_t delay) override;
    virtual void SetTimerPlacementNameForCustomPlacement(const std::string& interPlacement,
                                                         const std::string& timerPlacement);
    void SetCustomInterstitialPlaceActive(const std::string& placement, bool isActive) override;
    void SetCustomRewardOrInterCondition(std::function<std::map<AdType, bool>()> conditions) override;
    void SetBeforeInterPopupShower(std::function<std::shared_ptr<IAdsInterstitialPopup>()> interPopupShower) final;
    void SetInterLoadAlways(bool isEnabled) override;
    void SetAfterRewardInterDelay(std::int32_t delay) override;
    virtual void ActivateAdsExpireLogic();
    virtual void SetExpirePlatformInterstitial();
    virtual void SetExpirePlatformReward();

    // ---- Interstitials
    bool IsInterstitialReady(const std::string& placement) override;
    bool IsInterReadyByConditions(const std::string& placement) override;
    bool IsInterReadyByPlatform(const std::string& placement) override;
    bool IsPlacementInterstitialActive(const std::string& placement) override;
    std::int32_t GetPlacementDelay(const std::string& placement) override;
    bool IsReadyToCacheInterstitial() final;
    // True when a show started; closeCallback(true) only when an interstitial
    // of this show was on screen.
    bool ShowInterstitial(const std::string& placement, std::function<void(bool)> closeCallback,
                          bool withPopup) override;
    virtual void ChangeLastInterstitialTime(const std::string& placement);
    virtual void ChangeLastInterstitialTimeAllPlacements();

    // ---- Rewarded
    bool IsRewardedReady() override;
    void ShowRewarded(const std::string& placement, std::function<void(RewardResult)> closeCallback) override;
    void ShowRewardedOrInter(const std::string& placement,
                             std::function<void(RewardResult)> closeRewardCallback) override;

    // ---- Banner
    void SetBannerActive(bool active) override;
    // True: the window on top permits the banner.
    void SetWindowsHidden(bool hidden) override;
    void SetBannerBackground(AdColor color) final;
    float GetBannerHeight(float canvasHeight) override;
    void UpdateBanner() override;
    void SetBannerHiddenCauseFullScreenAds(bool value) final;

    // ---- Temporary ads-off date: no interstitial and no banner until then.
    void SetDisableAdsForTime(DateTime endDateTime) final;

protected:
    // One interstitial show, from the decision to show until its close.
    struct InterShow {
        std::string placement;
        std::function<void(bool)> callback;
        bool isRewardedInter = false;
        bool startFailed = false;
        bool seen = false;  // a shown or impression notice came
        bool closed = false;
        std::shared_ptr<IAdsInterstitialPopup> popup;
        engine::Connection popupClosed;
    };
    // One rewarded show, from the platform's show until its close.
    struct RewardShow {
        std::function<void(RewardResult)> callback;
        bool rewarded = false;
        bool closed = false;
    };

    // The show step shared with the interstitial fallback of rewarded-or-interstitial.
    bool ShowInterstitialStep(const std::string& placement, std::function<void(bool)> callback, bool withPopup,
                              bool isRewardedInter);
    bool IsAdsDisabledForTime() const;
    // Wraps a call so that it runs only while this controller lives.
    template <typename... A>
    std::function<void(A...)> WhileAlive(std::function<void(A...)> call) {
        std::weak_ptr<int> alive = _alive;
        return [alive, call = std::move(call)](A... args) {
            if (alive.lock()) call(args...);
        };
    }
    void PostStep(std::function<void()> step);

    engine::Event<bool> _onBannerEnableChange;
    engine::Event<> _onInited;
    AdEvent _onBannerImpressionTracked;
    PlacedAdEvent _onInterstitialImpressionTracked, _onRewardedImpressionTracked;
    AdEvent _onBannerLoaded, _onInterstitialLoaded, _onRewardedLoaded;
    engine::Event<> _onBeforeInterstitialShow, _onBeforeRewardShow, _onRewardedReward, _onAfterInterstitialShow,
        _onAfterRewardShow;
    AdEvent _onBannerShown, _onInterstitialShown, _onRewardedShown;
    AdEvent _onInterstitialExpired, _onRewardedExpired, _onInterstitialClosed, _onRewardedClosed;

    bool _isInited = false;
    bool _isAdsRequested = false;
    bool _isHideApplicationByAds = false;
    std::string _currentInterstitialPlacement;
    std::string _currentRewardedPlacement;
    bool _isBannerEnabled = true;
    bool _isInterEnabled = true;
    bool _isRewardEnabled = true;
    bool _isBannerActive = false;
    bool _isBannerVisible = false;
    bool _isWindowsHidden = true;
    bool _isBannerHiddenCauseFullScreenAds = false;
    bool _isRewardPlaying = false;
    bool _isInterPlaying = false;
    bool _isInterPlayRequested = false;
    bool _isInterLoadAlways = false;
    bool _isAdsInitStarted = false;
    bool _isAdsStarted = false;
    IAdsPlatform* _platform = nullptr;
    std::function<bool()> _customInterCacheCondition;
    std::function<std::shared_ptr<IAdsInterstitialPopup>()> _beforeInterPopupShower;
    std::int32_t _defaultInterstitialInterval = 30;
    bool _isRewardResetInterDelay = false;
    std::optional<std::int32_t> _interstitialDelayOnStart;
    std::function<bool()> _customInterStartCheckGetter;
    ConsentCheck _checkCanShowGoogleConsent;
    DateTime _requestAdsTime;
    std::map<std::string, std::string> _customTimersPlacements;
    // In the order they were added.
    std::vector<std::pair<std::string, std::int32_t>> _customInterstitialDelays;
    std::map<std::string, bool> _customInterstitialPlacementActive;
    std::map<std::string, DateTime> _lastInterstitialTime;
    std::function<std::map<AdType, bool>()> _customRewardOrInterCondition;
    std::int32_t _interstitialExpireTime = 3600;
    std::int32_t _rewardExpireTime = 3600;
    bool _isLastWatchReward = false;
    std::int32_t _afterRewardInterDelay = 0;

    std::shared_ptr<InterShow> _interShow;    // the interstitial show under way
    std::shared_ptr<RewardShow> _rewardShow;  // the rewarded show under way

private:
    const std::int32_t* OwnDelay(const std::string& placement) const;
    void StartInterstitial(const std::shared_ptr<InterShow>& show);
    void CheckInterstitialStarted(const std::shared_ptr<InterShow>& show);
    void CloseInterstitial(const std::shared_ptr<InterShow>& show);
    void RewardEarned(const std::shared_ptr<RewardShow>& show);
    void CloseRewarded(const std::shared_ptr<RewardShow>& show);
    void ArmAdsOffAlarm();
    void SubscribePlatform();

    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    engine::ConnectionSet _platformConnections;
    engine::Connection _noAdsConnection;
};

}  // namespace lm
