#pragma once
// The base of the ad platforms: the own mediator and each network under it.
// Per ad type it keeps when a request went out, when an ad was loaded, whether
// one is on screen and the callbacks of the running show; it throttles
// requests, retries offline and failed ones after 5, 15, 45, 45, ... seconds,
// expires loaded ads on a timer alarm, re-arms those alarms when the app
// resumes, and turns the network's notices into the platform's events.
//
// AbstractBaseAdPlatform<> is the root every platform shares (its Name);
// AbstractBaseAdPlatform<T, Interface> is the base of the concrete platform T,
// which names itself with `static constexpr std::string_view kTypeName` and
// supplies Name() and the five internal steps. Interface is the contract T
// serves: IAdsPlatform, or one that extends it.
//
// Each platform is a component on a persistent object of its own, made by
// CreatePlatform(), one per concrete class. Main thread only: a concrete
// platform posts SDK callbacks from other threads to engine::MainThreadQueue
// before calling a handler. The handlers change the state at once and post
// the events and the show callbacks, so a show's close callback runs before
// the platform's closed event, and a reward posted before the close notice
// runs before the close callback.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "monetisation/ads/AdPlatformEvents.h"
#include "monetisation/ads/CallbacksData.h"
#include "monetisation/ads/IAdsController.h"
#include "monetisation/ads/IAdsPlatform.h"
#include "runtime/DateTime.h"
#include "runtime/MainTimer.h"
#include "runtime/NetworkConnectionChecker.h"

namespace lm {

template <typename T = void, typename Interface = IAdsPlatform>
class AbstractBaseAdPlatform;

// The root of every platform.
template <>
class AbstractBaseAdPlatform<void, IAdsPlatform> : public engine::Component {
public:
    // Names the platform in timer keys and logs.
    virtual const std::string& Name() const = 0;
};

template <typename T, typename Interface>
class AbstractBaseAdPlatform : public AbstractBaseAdPlatform<>, public AdPlatformEvents<Interface> {
    using Events = AdPlatformEvents<Interface>;

public:
    using typename Events::AdEvent;
    using typename Events::AdRecord;

    static inline const std::string kInterRequestKey = "inter_request_";
    static inline const std::string kRewardedRequestKey = "rewarded_request_";
    static inline const std::string kInterExpirationKey = "inter_expiration_";
    static inline const std::string kRewardedExpirationKey = "rewarded_expiration_";

    const std::string& Name() const override = 0;

    // The one platform of class T: made on first use (and again when its
    // object was destroyed) on a persistent object named after the class.
    static T* CreatePlatform() {
        if (T* live = Instance()) return live;
        engine::Object* obj = engine::Object::Create(std::string(T::kTypeName));
        T* created = obj->template AddComponent<T>();
        _instance = created;
        obj->DontDestroyOnLoad();
        return created;
    }
    // The live platform, or none.
    static T* Instance() {
        T* p = _instance.Get();
        return p && !p->IsDestroyed() ? p : nullptr;
    }

    bool Inited() const override { return _inited; }
    virtual void SetInited(bool value) { _inited = value; }
    bool InitStarted() const { return _initStarted; }
    void SetInitStarted(bool value) { _initStarted = value; }
    AdPlatformDependencyState DependencyState() const { return _dependencyState; }

    // Seconds before a repeated request of the same type may go out.
    virtual std::int32_t MaxRequestTimeout() const { return 10; }

    void SetController(IAdsController* adsController) override { _adsController = adsController; }

    void Initialize() override {
        if (_initStarted) return;
        for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::Rewarded}) {
            _adUnitToRequestedMapping[type] = DateTime::MinValue();
            _adUnitToLoadedMapping[type] = DateTime::MinValue();
            _adUnitToShownMapping[type] = false;
        }
        _adUnitCallbacksMapping[AdType::Interstitial] = nullptr;
        _adUnitCallbacksMapping[AdType::Rewarded] = nullptr;
        InitializeInternal();
        _initStarted = true;
    }

    void SetConsentState(bool isGranted) override {
        _isConsentGranted = isGranted;
        RecacheAds();
    }
    void SetDependencyState(AdPlatformDependencyState state) override { _dependencyState = state; }

    virtual void ActivateAds() {
        if (ControllerInited()) RecacheAds();
    }
    void RecacheAds() override {
        if (ControllerInited()) RequestAds();
    }
    virtual void RequestAds() {
        if (!ControllerInited()) return;
        const bool independent = _dependencyState == AdPlatformDependencyState::Independent;
        if ((_adsController->IsInterEnabled() || _adsController->IsInterLoadAlways()) &&
            _adsController->IsReadyToCacheInterstitial() && independent)
            RequestInterstitial();
        if (_adsController->IsRewardEnabled() && independent) RequestRewardedVideo();
    }

    // ---- Rewarded

    bool IsRewardedReady() override {
        return ControllerInited() && _adsController->IsRewardEnabled() && IsLoaded(AdType::Rewarded);
    }
    void RequestRewardedVideo() override {
        Request(AdType::Rewarded, kRewardedRequestKey, [this] { RequestRewardedVideoInternal(); },
                [this] { return RewardedRequestDelay(); }, [this] { RequestRewardedVideo(); });
    }
    // Refused (through closeCallback, at once) unless a rewarded ad is ready
    // and none is on screen.
    bool ShowRewardedVideo(const std::string& placement, std::function<void()> closeCallback,
                           std::function<void()> rewardCallback) override {
        return Show(AdType::Rewarded, IsRewardedReady(), placement, std::move(closeCallback), std::move(rewardCallback),
                    [this] { ShowRewardedVideoInternal(); });
    }
    void SetRewardedVideoExpirationTime(std::int32_t time) override {
        _rewardedExpirationTime = time;
        ResetRewardedVideoExpirationTimer();
    }
    void SetRewardedVideoExpired() override {
        _adUnitToLoadedMapping[AdType::Rewarded] = DateTime::MinValue();
        this->_onRewardedExpired(nullptr);
    }
    virtual void ResetRewardedVideoExpirationTimer() {
        ArmExpiry(AdType::Rewarded, kRewardedExpirationKey, _rewardedExpirationTime,
                  [this] { SetRewardedVideoExpired(); });
    }

    // ---- Interstitial

    bool IsInterstitialReady() override {
        return ControllerInited() && _adsController->IsInterEnabled() && IsLoaded(AdType::Interstitial);
    }
    // Refused (through closeCallback, at once) unless an interstitial is
    // ready and none is on screen.
    bool ShowInterstitial(const std::string& placement, std::function<void()> closeCallback) override {
        return Show(AdType::Interstitial, IsInterstitialReady(), placement, std::move(closeCallback), nullptr,
                    [this] { ShowInterstitialInternal(); });
    }
    void RequestInterstitial() override {
        Request(AdType::Interstitial, kInterRequestKey, [this] { RequestInterstitialInternal(); },
                [this] { return InterstitialRequestDelay(); }, [this] { RequestInterstitial(); });
    }
    void SetInterstitialExpirationTime(std::int32_t time) override {
        _interstitialExpirationTime = time;
        ResetInterstitialExpirationTimer();
    }
    void SetInterstitialExpired() override {
        _adUnitToLoadedMapping[AdType::Interstitial] = DateTime::MinValue();
        this->_onInterstitialExpired(nullptr);
    }
    virtual void ResetInterstitialExpirationTimer() {
        ArmExpiry(AdType::Interstitial, kInterExpirationKey, _interstitialExpirationTime,
                  [this] { SetInterstitialExpired(); });
    }

    // ---- Banner and records

    void ShowBanner() override {}
    void HideBanner() override {}
    void SetBannerBackground(AdColor) override {}
    float GetBannerHeight() override { return 0.0f; }
    AdRecord GetInterAdInfo() override { return nullptr; }
    AdRecord GetRewardedAdInfo() override { return nullptr; }

    // The next retry delay of each type: 5, 15, 45, 45, ... seconds until a load succeeds.
    std::int32_t InterstitialRequestDelay() { return NextDelay(_interstitialRequestAttempts); }
    std::int32_t RewardedRequestDelay() { return NextDelay(_rewardedRequestAttempts); }

    // Expiry alarms restart when the app comes back.
    void OnApplicationPause(bool paused) override {
        if (paused) return;
        ResetInterstitialExpirationTimer();
        ResetRewardedVideoExpirationTimer();
    }

protected:
    using Callbacks = std::shared_ptr<CallbacksData>;

    // Start the SDK; the platform later sets Inited and raises OnInited.
    virtual void InitializeInternal() = 0;
    // Start one load; show the loaded ad.
    virtual void RequestRewardedVideoInternal() = 0;
    virtual void ShowRewardedVideoInternal() = 0;
    virtual void RequestInterstitialInternal() = 0;
    virtual void ShowInterstitialInternal() = 0;

    static void CallClose(const Callbacks& data) {
        if (data) data->CallClose();
    }
    static void CallReward(const Callbacks& data) {
        if (data) data->CallRewarded();
    }

    // ---- Handlers of the SDK's notices (main thread)

    void InterstitialLoadedHandler(AdRecord adInfo) {
        Loaded(AdType::Interstitial, _interstitialRequestAttempts, this->_onInterstitialLoaded, std::move(adInfo),
               [this] { ResetInterstitialExpirationTimer(); });
    }
    void InterstitialLoadFailedHandler(const std::string& /*error*/) {
        LoadFailed(AdType::Interstitial, this->_onInterstitialLoadFailed, [this] { RetryInterstitial(); });
    }
    void InterstitialOpenedHandler(AdRecord adInfo) {
        Opened(AdType::Interstitial, this->_onInterstitialShown, std::move(adInfo));
    }
    void InterstitialClickedHandler() {}
    // No new request follows a failed show.
    void InterstitialShowFailedHandler(const std::string& /*error*/) {
        _adUnitToRequestedMapping[AdType::Interstitial] = DateTime::MinValue();
        Ended(AdType::Interstitial, this->_onInterstitialClosed, nullptr);
    }
    void InterstitialClosedHandler(AdRecord adInfo) {
        Ended(AdType::Interstitial, this->_onInterstitialClosed, std::move(adInfo));
        if (IsIndependent()) RequestInterstitial();
    }
    void InterstitialImpressionHandler(AdRecord adInfo) { this->_onInterstitialImpressionTracked(std::move(adInfo)); }

    void RewardedVideoLoadedHandler(AdRecord adInfo) {
        Loaded(AdType::Rewarded, _rewardedRequestAttempts, this->_onRewardedLoaded, std::move(adInfo),
               [this] { ResetRewardedVideoExpirationTimer(); });
    }
    void RewardedVideoLoadFailedHandler(const std::string& /*error*/) {
        LoadFailed(AdType::Rewarded, this->_onRewardedLoadFailed, [this] { RetryRewardedVideo(); });
    }
    // The request date stays: the retry below is throttled like any request.
    void RewardedVideoShowFailedHandler(const std::string& /*error*/) {
        Ended(AdType::Rewarded, this->_onRewardedClosed, nullptr);
        if (IsIndependent()) RetryRewardedVideo();
    }
    void RewardedVideoOpenedHandler(AdRecord adInfo) {
        Opened(AdType::Rewarded, this->_onRewardedShown, std::move(adInfo));
    }
    void RewardedVideoClosedHandler(AdRecord adInfo) {
        Ended(AdType::Rewarded, this->_onRewardedClosed, std::move(adInfo));
        if (IsIndependent()) RequestRewardedVideo();
    }
    void RewardedVideoClickedHandler() {}
    void RewardedVideoGetRewardHandler(AdRecord /*adInfo*/) {
        Callbacks callbacks = _adUnitCallbacksMapping[AdType::Rewarded];
        Post([callbacks] { CallReward(callbacks); });
    }
    void RewardedVideoImpressionHandler(AdRecord adInfo) { this->_onRewardedImpressionTracked(std::move(adInfo)); }

    // Development builds only.
    void AdLog([[maybe_unused]] const std::string& text) const {
#ifndef NDEBUG
        engine::Log::Info("[{}] {}", Name(), text);
#endif
    }
    void AdLogWarning([[maybe_unused]] const std::string& text) const {
#ifndef NDEBUG
        engine::Log::Warning("[{}] {}", Name(), text);
#endif
    }
    void AdLogError([[maybe_unused]] const std::string& text) const {
#ifndef NDEBUG
        engine::Log::Error("[{}] {}", Name(), text);
#endif
    }

    bool ControllerInited() const { return _adsController && _adsController->IsInited(); }
    bool IsIndependent() const { return _dependencyState == AdPlatformDependencyState::Independent; }
    bool IsLoaded(AdType type) { return _adUnitToLoadedMapping[type] > DateTime::MinValue(); }

    bool _initStarted = false;
    bool _inited = false;
    AdPlatformDependencyState _dependencyState = AdPlatformDependencyState::Independent;
    IAdsController* _adsController = nullptr;
    bool _isConsentGranted = false;
    std::map<AdType, DateTime> _adUnitToRequestedMapping;
    std::map<AdType, DateTime> _adUnitToLoadedMapping;
    std::map<AdType, bool> _adUnitToShownMapping;
    std::map<AdType, Callbacks> _adUnitCallbacksMapping;
    bool _waitForFirstBannerShowCall = false;
    std::vector<std::int32_t> _timeouts{5, 15, 45};
    std::int32_t _interstitialRequestAttempts = 0;
    std::int32_t _rewardedRequestAttempts = 0;
    std::int32_t _interstitialExpirationTime = 0;
    std::int32_t _rewardedExpirationTime = 0;

private:
    // Runs a step from the main-thread queue while this platform lives.
    void Post(std::function<void()> step) {
        engine::Weak<AbstractBaseAdPlatform> self(this);
        engine::MainThreadQueue::Post([self, step = std::move(step)] {
            if (self) step();
        });
    }
    std::function<void()> WhileAlive(std::function<void()> call) {
        engine::Weak<AbstractBaseAdPlatform> self(this);
        return [self, call = std::move(call)] {
            if (self) call();
        };
    }
    void ScheduleRetry(const std::string& prefix, std::int32_t delay, std::function<void()> call) {
        MainTimer::Subscribe(prefix + Name(), WhileAlive(std::move(call)), DateTime::Now().AddSeconds(delay));
    }
    bool Show(AdType type, bool ready, const std::string& placement, std::function<void()> closeCallback,
              std::function<void()> rewardCallback, const std::function<void()>& internal) {
        if (!ready || _adUnitToShownMapping[type]) {
            AdLog(std::string(engine::EnumName(type)) + " show refused for " + placement);
            if (closeCallback) closeCallback();
            return false;
        }
        auto data = std::make_shared<CallbacksData>();
        data->RewardedCallback = std::move(rewardCallback);
        data->CloseCallback = std::move(closeCallback);
        _adUnitCallbacksMapping[type] = std::move(data);
        internal();
        return true;
    }
    void RetryInterstitial() {
        ScheduleRetry(kInterRequestKey, InterstitialRequestDelay(), [this] { RequestInterstitial(); });
    }
    void RetryRewardedVideo() {
        ScheduleRetry(kRewardedRequestKey, RewardedRequestDelay(), [this] { RequestRewardedVideo(); });
    }

    // The state changes at once; the events and callbacks are posted.
    void Loaded(AdType type, std::int32_t& attempts, AdEvent& loaded, AdRecord adInfo,
                std::function<void()> resetExpiry) {
        attempts = 0;
        _adUnitToRequestedMapping[type] = DateTime::MinValue();
        _adUnitToLoadedMapping[type] = DateTime::Now();
        Post([&loaded, adInfo = std::move(adInfo), resetExpiry = std::move(resetExpiry)] {
            loaded(adInfo);
            resetExpiry();
        });
    }
    void LoadFailed(AdType type, engine::Event<>& failed, const std::function<void()>& retry) {
        _adUnitToRequestedMapping[type] = DateTime::MinValue();
        _adUnitToLoadedMapping[type] = DateTime::MinValue();
        if (IsIndependent()) retry();
        Post([&failed] { failed(); });
    }
    void Opened(AdType type, AdEvent& shown, AdRecord adInfo) {
        _adUnitToShownMapping[type] = true;
        Post([&shown, adInfo = std::move(adInfo)] { shown(adInfo); });
    }
    // A show ended, closed or failed: its close callback, then the closed event.
    void Ended(AdType type, AdEvent& closed, AdRecord adInfo) {
        _adUnitToShownMapping[type] = false;
        _adUnitToLoadedMapping[type] = DateTime::MinValue();
        Callbacks callbacks = _adUnitCallbacksMapping[type];
        Post([&closed, callbacks, adInfo = std::move(adInfo)] {
            CallClose(callbacks);
            closed(adInfo);
        });
    }

    // Online: a request goes out unless one younger than MaxRequestTimeout is
    // outstanding or an ad is loaded. Offline: an independent platform asks
    // again after the next retry delay.
    void Request(AdType type, const std::string& prefix, const std::function<void()>& internal,
                 const std::function<std::int32_t()>& nextDelay, std::function<void()> retry) {
        if (NetworkConnectionChecker::IsConnectionReachable()) {
            const DateTime now = DateTime::Now();
            DateTime& requested = _adUnitToRequestedMapping[type];
            if ((now - requested).TotalSeconds() > MaxRequestTimeout() && !IsLoaded(type)) {
                requested = now;
                internal();
            }
            return;
        }
        if (IsIndependent()) ScheduleRetry(prefix, nextDelay(), std::move(retry));
    }

    // An alarm that marks a loaded ad expired; one on screen is left alone.
    void ArmExpiry(AdType type, const std::string& prefix, std::int32_t lifetime, std::function<void()> expire) {
        if (!Inited() || !IsLoaded(type) || lifetime <= 0) return;
        auto check = [this, type, expire = std::move(expire)] {
            if (!_adUnitToShownMapping[type]) expire();
        };
        MainTimer::Subscribe(prefix + Name(), WhileAlive(std::move(check)), DateTime::Now().AddSeconds(lifetime));
    }

    std::int32_t NextDelay(std::int32_t& attempts) {
        const auto last = static_cast<std::int32_t>(_timeouts.size()) - 1;
        const std::int32_t delay = _timeouts[static_cast<std::size_t>(std::min(last, attempts))];
        ++attempts;
        return delay;
    }

    static inline engine::Weak<T> _instance;
};

}  // namespace lm
