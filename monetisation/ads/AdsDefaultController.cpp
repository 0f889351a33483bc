/*
 * Decides when ads may be shown and carries each show from request to callback on top of one
 * IAdsPlatform. Initialize starts the platform, its inited event sets the state that the other
 * calls test, and ActivateAds then ties ads to the store's no-ads state. A show passes the consent
 * gate, the readiness checks and the platform, and ends in a close method that resets the shared
 * flags before it calls the game back. Interstitial timing, the banner and the temporary ads-off
 * date all read state that these steps update.
 */
#include "monetisation/ads/AdsDefaultController.h"

#include <algorithm>

#include "engine/core/MainThreadQueue.h"
#include "engine/native/DisplayMetrics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "monetisation/ads/AdSettings.h"
#include "monetisation/ads/AdsManagerHelper.h"
#include "monetisation/ads/IMediatorPlatform.h"
#include "monetisation/consent/KolbrinLegal.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/MainTimer.h"
#include "runtime/NetworkConnectionChecker.h"
#include "runtime/SessionManager.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/analytics/AnalyticsManager.h"

namespace lm {
namespace {

// A callback that runs on its first call only.
template <typename A>
std::function<void(A)> Once(std::function<void(A)> f) {
    // The function sits in a shared slot because std::function is copied freely: all copies of the
    // result empty the same slot, so the callback runs once among them. The slot is emptied before
    // the call, so a callback that re-enters finds nothing to run. An empty function is accepted
    // and does nothing.
    auto slot = std::make_shared<std::function<void(A)>>(std::move(f));
    return [slot](A value) {
        auto call = std::exchange(*slot, nullptr);
        if (call) call(value);
    };
}

bool Online() { return NetworkConnectionChecker::IsConnectionReachable(); }

}  // namespace

AdsDefaultController::AdsDefaultController(IAdsPlatform* platform)
    : _platform(platform), _requestAdsTime(DateTime::Now()) {
    // The platform is held by raw pointer and must be non-null. Listeners are connected here,
    // before Initialize can start it, so an early inited event isn't missed.
    _platform->SetController(this);
    SubscribePlatform();
    _platform->SetInterstitialExpirationTime(3600);
    _platform->SetRewardedVideoExpirationTime(3600);
}

// State flags and analytics are updated at once inside the platform's event, while impression,
// shown and closed events reach the game later through PostStep. Inited, loaded and expired events
// are passed on directly, on whatever thread the platform raised them.
void AdsDefaultController::SubscribePlatform() {
    IAdsPlatform& p = *_platform;
    _platformConnections += p.OnInited().Connect([this] {
        _isInited = true;
        // If ads were requested before the platform was ready, UpdateBanner did nothing then, so
        // the request is applied again now.
        if (_isAdsRequested) OnAdsChanged(!StoreManager::IsNoAds());
        OnInited()();
    });
    _platformConnections += p.OnBannerImpressionTracked().Connect([this](std::shared_ptr<AdInfo> record) {
        AnalyticsManager::SendBannerImpressionTracked(record);
        PostStep([this, record] { OnBannerImpressionTracked()(record); });
    });
    _platformConnections += p.OnInterstitialImpressionTracked().Connect([this](std::shared_ptr<AdInfo> record) {
        _isInterPlaying = true;
        // Either an impression or a shown event proves that the ad reached the screen.
        // CheckInterstitialStarted and CloseInterstitial rely on this mark, and platforms may
        // report the two in either order.
        if (_interShow) _interShow->seen = true;
        AnalyticsManager::SendInterstitialImpressionTracked(record, CurrentInterstitialPlacement());
        PostStep([this, record] { OnInterstitialImpressionTracked()(record, CurrentInterstitialPlacement()); });
    });
    _platformConnections += p.OnRewardedImpressionTracked().Connect([this](std::shared_ptr<AdInfo> record) {
        AnalyticsManager::SendRewardedImpressionTracked(record, CurrentRewardedPlacement());
        PostStep([this, record] { OnRewardedImpressionTracked()(record, CurrentRewardedPlacement()); });
    });
    _platformConnections += p.OnBannerLoaded().Connect([this](std::shared_ptr<AdInfo> r) { OnBannerLoaded()(r); });
    _platformConnections +=
        p.OnInterstitialLoaded().Connect([this](std::shared_ptr<AdInfo> r) { OnInterstitialLoaded()(r); });
    _platformConnections += p.OnRewardedLoaded().Connect([this](std::shared_ptr<AdInfo> r) { OnRewardedLoaded()(r); });
    _platformConnections += p.OnBannerShown().Connect([this](std::shared_ptr<AdInfo> r) { OnBannerShown()(r); });
    _platformConnections += p.OnInterstitialShown().Connect([this](std::shared_ptr<AdInfo> record) {
        _isInterPlaying = true;
        if (_interShow) _interShow->seen = true;
        PostStep([this, record] { OnInterstitialShown()(record); });
    });
    _platformConnections += p.OnRewardedShown().Connect([this](std::shared_ptr<AdInfo> record) {
        _isRewardPlaying = true;
        PostStep([this, record] { OnRewardedShown()(record); });
    });
    _platformConnections += p.OnInterstitialClosed().Connect([this](std::shared_ptr<AdInfo> record) {
        _isInterPlaying = false;
        PostStep([this, record] { OnInterstitialClosed()(record); });
    });
    _platformConnections += p.OnRewardedClosed().Connect([this](std::shared_ptr<AdInfo> record) {
        _isRewardPlaying = false;
        PostStep([this, record] { OnRewardedClosed()(record); });
    });
    _platformConnections +=
        p.OnInterstitialExpired().Connect([this](std::shared_ptr<AdInfo> r) { OnInterstitialExpired()(r); });
    _platformConnections += p.OnRewardedExpired().Connect([this](std::shared_ptr<AdInfo> r) { OnRewardedExpired()(r); });
}

void AdsDefaultController::PostStep(std::function<void()> step) {
    // The step captures this and runs later from the queue, so it is wrapped in WhileAlive.
    engine::MainThreadQueue::Post(WhileAlive(std::move(step)));
}

// ---- Start and switches

void AdsDefaultController::Initialize() {
    if (_isAdsInitStarted) return;
    // Returns before the started flag is set, so that Initialize can be called again once consent
    // has been settled.
    if (KolbrinLegal::IsConsentRegion() && KolbrinLegal::IsConsentNeed()) return;
    _isAdsInitStarted = true;
    _platform->Initialize();
    InitializePlatforms();
}

void AdsDefaultController::InitializePlatforms() {
    const std::string userId = AnalyticsManager::GetUserId();
    const auto mediators = AdsManagerHelper::GetMediatorsListByCurrentAttributionNetwork(std::nullopt, "");
    // The mediator list concerns just platforms that implement IMediatorPlatform; any other
    // platform skips this and still gets the consent state below.
    if (auto* mediator = dynamic_cast<IMediatorPlatform*>(_platform)) mediator->InitializePlatforms(mediators, userId);
    SetConsentState(KolbrinLegal::IsAdsConsentGranted());
    // An ads-off period stored by an earlier run may still be active, and its timer has to be set
    // again in this one.
    if (IsAdsDisabledForTime()) ArmAdsOffAlarm();
}

void AdsDefaultController::RecacheAds() { _platform->RecacheAds(); }

void AdsDefaultController::ActivateAds() {
    // A call before the platform is inited leaves no trace, so the caller must repeat it
    // afterwards. Once it has succeeded, further calls do nothing, which keeps the store event
    // from being connected twice.
    if (!IsInited() || _isAdsStarted) return;
    _isAdsStarted = true;
    AdSettings::SetDataProcessingOptions({});
    _noAdsConnection = StoreManager::OnNoAdsChanged.Connect(
        WhileAlive(std::function<void(bool)>([this](bool isNoAds) { OnNoAdsChanged(isNoAds); })));
    OnAdsChanged(!StoreManager::IsNoAds());
}

// The argument is ignored and the store is asked again, so the result follows its current state.
void AdsDefaultController::OnNoAdsChanged(bool) { OnAdsChanged(!StoreManager::IsNoAds()); }

// Applies the no-ads state to interstitials and the banner; rewarded ads have their own switch and
// are not affected. Each call also restarts the start delay that IsInterReadyByConditions measures
// from _requestAdsTime.
void AdsDefaultController::OnAdsChanged(bool enabled) {
    _requestAdsTime = DateTime::Now();
    _isInterEnabled = enabled;
    const bool bannerWasEnabled = _isBannerEnabled;
    _isBannerEnabled = enabled;
    _isAdsRequested = true;
    RecacheAds();
    // The event is raised on a change of the switch, and also when the banner's visibility differs
    // from it. With ads enabled before and now but the banner hidden, listeners are told again and
    // the banner is re-evaluated.
    if (enabled != bannerWasEnabled || enabled != _isBannerVisible) {
        OnBannerEnableChange()(enabled);
        UpdateBanner();
    }
}

void AdsDefaultController::SetConsentState(bool isGranted) { _platform->SetConsentState(isGranted); }

void AdsDefaultController::SetCheckGoogleConsent(ConsentCheck check) { _checkCanShowGoogleConsent = std::move(check); }

// ---- Settings

void AdsDefaultController::SetInterCustomCacheCondition(std::function<bool()> condition) {
    _customInterCacheCondition = std::move(condition);
}
void AdsDefaultController::SetRewardResetInterDelay(bool isReset) { _isRewardResetInterDelay = isReset; }
void AdsDefaultController::SetDefaultInterstitialDelay(std::int32_t delay) {
    _defaultInterstitialInterval = std::max(0, delay);
}
void AdsDefaultController::SetExpireInterstitialTime(std::int32_t time) {
    // Any negative time becomes -1, which ActivateAdsExpireLogic skips: the platform then keeps
    // the value it was last given, such as the 3600 from the constructor. Zero is passed on.
    _interstitialExpireTime = time < 0 ? -1 : time;
    ActivateAdsExpireLogic();
}
void AdsDefaultController::SetExpireRewardTime(std::int32_t time) {
    _rewardExpireTime = time < 0 ? -1 : time;
    ActivateAdsExpireLogic();
}
void AdsDefaultController::SetCustomStartInterCheckGetter(std::function<bool()> getter) {
    _customInterStartCheckGetter = std::move(getter);
}
void AdsDefaultController::SetCustomInterDelayOnStart(std::int32_t delay) {
    _interstitialDelayOnStart = std::max(0, delay);
}
void AdsDefaultController::SetCustomInterstitialDelays(const std::string& placement, std::int32_t delay) {
    // A second call for the same placement replaces its delay. Having an entry here also gives the
    // placement its own last-shown time, apart from the shared one.
    auto it = std::find_if(_customInterstitialDelays.begin(), _customInterstitialDelays.end(),
                           [&](const auto& entry) { return entry.first == placement; });
    if (it != _customInterstitialDelays.end())
        it->second = delay;
    else
        _customInterstitialDelays.emplace_back(placement, delay);
}
void AdsDefaultController::SetTimerPlacementNameForCustomPlacement(const std::string& interPlacement,
                                                                   const std::string& timerPlacement) {
    // Several placements can name the same timer placement and so share one last-shown time.
    _customTimersPlacements[interPlacement] = timerPlacement;
}
void AdsDefaultController::SetCustomInterstitialPlaceActive(const std::string& placement, bool isActive) {
    _customInterstitialPlacementActive[placement] = isActive;
}
void AdsDefaultController::SetCustomRewardOrInterCondition(std::function<std::map<AdType, bool>()> conditions) {
    _customRewardOrInterCondition = std::move(conditions);
}
void AdsDefaultController::SetBeforeInterPopupShower(
    std::function<std::shared_ptr<IAdsInterstitialPopup>()> interPopupShower) {
    _beforeInterPopupShower = std::move(interPopupShower);
}
void AdsDefaultController::SetInterLoadAlways(bool isEnabled) { _isInterLoadAlways = isEnabled; }
// Values below 1 switch this delay off, and the default one applies after a rewarded ad too.
void AdsDefaultController::SetAfterRewardInterDelay(std::int32_t delay) { _afterRewardInterDelay = delay; }

void AdsDefaultController::ActivateAdsExpireLogic() {
    if (_interstitialExpireTime != -1) _platform->SetInterstitialExpirationTime(_interstitialExpireTime);
    if (_rewardExpireTime != -1) _platform->SetRewardedVideoExpirationTime(_rewardExpireTime);
}
void AdsDefaultController::SetExpirePlatformInterstitial() {}
void AdsDefaultController::SetExpirePlatformReward() {}

// ---- Interstitials

const std::int32_t* AdsDefaultController::OwnDelay(const std::string& placement) const {
    // Returns a pointer so that an own delay of 0 differs from having none. It points into the
    // list, so it must not be kept across SetCustomInterstitialDelays, which may reallocate it.
    for (const auto& [name, delay] : _customInterstitialDelays)
        if (name == placement) return &delay;
    return nullptr;
}

bool AdsDefaultController::IsPlacementInterstitialActive(const std::string& placement) {
    auto it = _customInterstitialPlacementActive.find(placement);
    // A placement that was never configured counts as active.
    return it == _customInterstitialPlacementActive.end() || it->second;
}

std::int32_t AdsDefaultController::GetPlacementDelay(const std::string& placement) {
    const std::int32_t* own = OwnDelay(placement);
    // Leaves out the delay after a rewarded ad, which IsInterReadyByConditions adds on its own.
    return own ? *own : _defaultInterstitialInterval;
}

bool AdsDefaultController::IsReadyToCacheInterstitial() {
    // Without a custom condition, caching is always allowed.
    return !_customInterCacheCondition || _customInterCacheCondition();
}

bool AdsDefaultController::IsInterReadyByPlatform(const std::string&) { return _platform->IsInterstitialReady(); }

// Checks the rules that don't depend on a loaded ad: switches, custom getter, placement, start
// delay and finally the time since the last interstitial. The first rule that fails ends the
// check, so the custom getter isn't called while ads are off.
bool AdsDefaultController::IsInterReadyByConditions(const std::string& placement) {
    if (!IsInited() || !_isInterEnabled || IsAdsDisabledForTime()) return false;
    if (_customInterStartCheckGetter && !_customInterStartCheckGetter()) return false;
    if (!IsPlacementInterstitialActive(placement)) return false;
    const DateTime now = DateTime::Now();
    if (_interstitialDelayOnStart && now < _requestAdsTime.AddSeconds(*_interstitialDelayOnStart)) return false;

    const std::int32_t* own = OwnDelay(placement);
    std::int32_t delay = _defaultInterstitialInterval;
    // A placement's own delay wins over the delay after a rewarded ad, which wins over the
    // default. With a default of 60 and 30 after a reward, a placement without its own delay waits
    // 30 seconds once a rewarded ad was the last one watched, and 60 otherwise.
    if (own)
        delay = *own;
    else if (_afterRewardInterDelay >= 1 && _isLastWatchReward)
        delay = _afterRewardInterDelay;

    auto mapped = _customTimersPlacements.find(placement);
    const std::string& clock = mapped != _customTimersPlacements.end() ? mapped->second : placement;
    std::optional<DateTime> last;
    // The start of the wait is the placement's own or mapped time, else the shared time, else the
    // session start for a placement with its own delay. For example, an own delay of 120 with
    // nothing shown yet makes the placement ready 120 seconds into the session. A placement on the
    // default delay with no time recorded is ready at once.
    if (auto it = _lastInterstitialTime.find(clock); it != _lastInterstitialTime.end())
        last = it->second;
    else if (auto shared = _lastInterstitialTime.find(""); shared != _lastInterstitialTime.end())
        last = shared->second;
    else if (own)
        last = SessionManager::ThisSessionStartTime.Value();
    if (!last) return true;
    return now >= last->AddSeconds(delay);
}

bool AdsDefaultController::IsInterstitialReady(const std::string& placement) {
    return IsInterReadyByConditions(placement) && IsInterReadyByPlatform(placement);
}

void AdsDefaultController::ChangeLastInterstitialTime(const std::string& placement) {
    // A placement with its own delay stamps its own time, and the others stamp the shared one, so
    // showing the former doesn't hold back those on the default delay. The chosen key is then
    // replaced by its mapped timer, if it has one.
    std::string key = OwnDelay(placement) ? placement : std::string();
    if (auto it = _customTimersPlacements.find(key); it != _customTimersPlacements.end()) key = it->second;
    _lastInterstitialTime[key] = DateTime::Now();
}

void AdsDefaultController::ChangeLastInterstitialTimeAllPlacements() {
    for (const auto& [placement, delay] : _customInterstitialDelays) ChangeLastInterstitialTime(placement);
    ChangeLastInterstitialTime("");
}

// Returns true once a show has been accepted, even if a popup still has to close before the ad
// starts. The callback later receives true if the ad was seen on screen. When the platform isn't
// inited or the timing rules refuse, the callback gets false at once and no potential event is
// sent.
bool AdsDefaultController::ShowInterstitial(const std::string& placement, std::function<void(bool)> closeCallback,
                                            bool withPopup) {
    auto callback = Once(std::move(closeCallback));
    if (!_checkCanShowGoogleConsent) {
        callback(false);
        return false;
    }
    // A gate that takes over ends the show when it reports back: no
    // interstitial was on screen, whatever consent it reports.
    if (!_checkCanShowGoogleConsent([callback](bool) { callback(false); })) return false;
    if (IsInited()) {
        _currentInterstitialPlacement = placement;
        if (IsInterReadyByConditions(placement)) return ShowInterstitialStep(placement, callback, withPopup, false);
    }
    callback(false);
    return false;
}

// Starts a show without testing the delays or switches: ShowInterstitial has tested them
// beforehand, while ShowRewardedOrInter skips them on purpose by calling here directly. A request
// made during another show is refused without an analytics event.
bool AdsDefaultController::ShowInterstitialStep(const std::string& placement, std::function<void(bool)> callback,
                                                bool withPopup, bool isRewardedInter) {
    if (_isInterPlayRequested) {
        if (callback) callback(false);
        return false;
    }
    if (!IsInterReadyByPlatform(placement)) {
        AnalyticsManager::SendInterstitialPotential(placement, Online() ? AdState::not_loaded : AdState::no_internet);
        if (callback) callback(false);
        return false;
    }
    AnalyticsManager::SendInterstitialPotential(placement, AdState::success);
    // Set before the popup opens, so that a second request is refused while the player is still
    // looking at it.
    _isInterPlayRequested = true;
    auto show = std::make_shared<InterShow>();
    show->placement = placement;
    show->callback = std::move(callback);
    show->isRewardedInter = isRewardedInter;
    _interShow = show;
    if (withPopup && _beforeInterPopupShower) {
        // The shower may return no popup, in which case the ad starts directly. Otherwise the show
        // holds both the popup and its connection until StartInterstitial runs.
        if (auto popup = _beforeInterPopupShower()) {
            show->popup = popup;
            show->popupClosed = popup->OnClosed().Connect(
                WhileAlive(std::function<void()>([this, show] { StartInterstitial(show); })));
            return true;
        }
    }
    StartInterstitial(show);
    return true;
}

void AdsDefaultController::StartInterstitial(const std::shared_ptr<InterShow>& show) {
    // Disconnected first, so that a popup which reports its closing again can't start the same
    // show twice.
    show->popupClosed.Disconnect();
    OnBeforeInterstitialShow()();
    _isHideApplicationByAds = true;
    show->startFailed = false;
    // The platform may call the close callback before this call returns, which is why the closed
    // mark is tested again below.
    const bool started = _platform->ShowInterstitial(
        show->placement, WhileAlive(std::function<void()>([this, show] { CloseInterstitial(show); })));
    // A platform that refuses without ending the show ends it here.
    if (!started && !show->closed) CloseInterstitial(show);
    // No start check is set for a show that has already ended, since its close has already removed
    // the waiter.
    if (show->closed) return;
    MainTimer::WaitAndCall(MainTimer::WAITER_START_INTER, static_cast<float>(kStartCheckSeconds),
                           WhileAlive(std::function<void()>([this, show] { CheckInterstitialStarted(show); })));
}

void AdsDefaultController::CheckInterstitialStarted(const std::shared_ptr<InterShow>& show) {
    // Runs after the start check's delay and gives up on a show with neither an impression nor a
    // shown event. The game gets false and new requests are accepted again, but the show stays
    // open, so a late close still runs its cleanup.
    if (show->closed || show->seen) return;
    if (_interShow == show) _isInterPlayRequested = false;
    show->startFailed = true;
    _isHideApplicationByAds = false;
    if (auto callback = std::exchange(show->callback, nullptr)) callback(false);
}

void AdsDefaultController::CloseInterstitial(const std::shared_ptr<InterShow>& show) {
    // The platform's close and a refused start can both arrive here; the first one ends the show
    // and later ones are ignored.
    if (show->closed) return;
    show->closed = true;
    // A show that failed its start check may close after a newer one has begun. It must then leave
    // the newer show's flags, record and waiter alone.
    const bool current = _interShow == show;
    if (current) {
        _isInterPlayRequested = false;
        _isInterPlaying = false;
        _interShow.reset();
        MainTimer::RemoveWaiter(MainTimer::WAITER_START_INTER);
    }
    _isLastWatchReward = show->isRewardedInter;
    OnAfterInterstitialShow()();
    // An older show's close doesn't clear the flag while a newer show is still requested.
    if (current || !_isInterPlayRequested) _isHideApplicationByAds = false;
    // The delay to the next interstitial thus counts from the close, not from the start.
    ChangeLastInterstitialTime(show->placement);
    // The callback already received false in CheckInterstitialStarted.
    if (show->startFailed) return;
    // Called last, when the flags are reset, so that the callback may request another show.
    if (auto callback = std::exchange(show->callback, nullptr)) callback(show->seen);
}

// ---- Rewarded

bool AdsDefaultController::IsRewardedReady() {
    // The ads-off date and the store's no-ads state are not tested, so rewarded ads stay available
    // under both.
    return IsInited() && _isRewardEnabled && Online() && _platform->IsRewardedReady();
}

// Each refusal ends in the callback with its own result. The consent gate is given no function to
// report to, so a refusal by it ends the show at once as DisabledVideo, and the game has to ask
// again later.
void AdsDefaultController::ShowRewarded(const std::string& placement, std::function<void(RewardResult)> closeCallback) {
    auto callback = Once(std::move(closeCallback));
    if (!_checkCanShowGoogleConsent || !_checkCanShowGoogleConsent(nullptr) || !IsInited()) {
        callback(RewardResult::DisabledVideo);
        return;
    }
    _currentRewardedPlacement = placement;
    if (!_isRewardEnabled) {
        callback(RewardResult::DisabledVideo);
        return;
    }
    // One rewarded show at a time; this refusal comes before the analytics event, so it isn't
    // counted as a potential show.
    if (_rewardShow) {
        callback(RewardResult::NotReady);
        return;
    }
    // Readiness already includes the connection, but it is read again to tell the reasons apart:
    // offline is reported as no_internet and ends in NoInternet, online without an ad as
    // not_loaded and NotReady.
    const bool ready = IsRewardedReady();
    const bool online = Online();
    AnalyticsManager::SendRewardedPotential(
        placement, ready ? AdState::success : online ? AdState::not_loaded : AdState::no_internet);
    if (!online) {
        callback(RewardResult::NoInternet);
        return;
    }
    if (!ready) {
        callback(RewardResult::NotReady);
        return;
    }
    _isHideApplicationByAds = true;
    OnBeforeRewardShow()();
    auto show = std::make_shared<RewardShow>();
    show->callback = callback;
    _rewardShow = show;
    const bool started = _platform->ShowRewardedVideo(
        placement, WhileAlive(std::function<void()>([this, show] { CloseRewarded(show); })),
        WhileAlive(std::function<void()>([this, show] { RewardEarned(show); })));
    // Covers a platform that refuses without calling back. No reward was earned, so the callback
    // receives Canceled.
    if (!started && !show->closed) CloseRewarded(show);
}

void AdsDefaultController::RewardEarned(const std::shared_ptr<RewardShow>& show) {
    // The platform has to report the reward before the close; one that arrives afterwards is
    // ignored, since the callback has already had its result.
    if (show->closed) return;
    show->rewarded = true;
    OnRewardedReward()();
}

void AdsDefaultController::CloseRewarded(const std::shared_ptr<RewardShow>& show) {
    if (show->closed) return;
    show->closed = true;
    // Released before the events and the callback, so that either may start the next rewarded
    // show.
    if (_rewardShow == show) _rewardShow.reset();
    _isLastWatchReward = true;
    _isRewardPlaying = false;
    // Stamps the shared time, so interstitials on the default delay wait anew after this ad.
    // Placements that have their own recorded time go on using that.
    if (_isRewardResetInterDelay) ChangeLastInterstitialTime("");
    OnAfterRewardShow()();
    _isHideApplicationByAds = false;
    if (auto callback = std::exchange(show->callback, nullptr))
        callback(show->rewarded ? RewardResult::Finished : RewardResult::Canceled);
}

void AdsDefaultController::ShowRewardedOrInter(const std::string& placement,
                                               std::function<void(RewardResult)> closeRewardCallback) {
    auto callback = Once(std::move(closeRewardCallback));
    if (!_checkCanShowGoogleConsent || !_checkCanShowGoogleConsent(nullptr) || !IsInited()) {
        callback(RewardResult::DisabledVideo);
        return;
    }
    // Without a condition the map is empty and neither type is allowed. The call then ends in
    // NoRewardNoInter, or in NoInternet when offline.
    const std::map<AdType, bool> allowed =
        _customRewardOrInterCondition ? _customRewardOrInterCondition() : std::map<AdType, bool>{};
    auto allows = [&allowed](AdType type) {
        auto it = allowed.find(type);
        return it != allowed.end() && it->second;
    };
    if (allows(AdType::Rewarded)) {
        if (IsRewardedReady()) {
            // ShowRewarded repeats the consent check and sends the potential event itself, so none
            // is sent here.
            ShowRewarded(placement, callback);
            return;
        }
        // Records the missed rewarded ad, then goes on to try an interstitial in its place.
        AnalyticsManager::SendRewardedPotential(placement, Online() ? AdState::not_loaded : AdState::no_internet);
    }
    if (allows(AdType::Interstitial)) {
        if (!Online()) {
            AnalyticsManager::SendInterstitialPotential(placement, AdState::no_internet);
        } else {
            _currentInterstitialPlacement = placement;
            ShowInterstitialStep(
                placement,
                [callback](bool shown) {
                    // An interstitial that was seen counts as a finished reward. The connection is
                    // read when the show ends, not when it was requested.
                    callback(shown ? RewardResult::Finished : Online() ? RewardResult::NotReady : RewardResult::NoInternet);
                },
                false, true);
            return;
        }
    }
    callback(Online() ? RewardResult::NoRewardNoInter : RewardResult::NoInternet);
}

// ---- Banner

void AdsDefaultController::SetBannerActive(bool active) {
    _isBannerActive = active;
    UpdateBanner();
}

void AdsDefaultController::SetWindowsHidden(bool hidden) {
    // Unlike the other banner setters, this one returns early when nothing changes.
    if (hidden == _isWindowsHidden) return;
    _isWindowsHidden = hidden;
    UpdateBanner();
}

void AdsDefaultController::SetBannerBackground(AdColor color) { _platform->SetBannerBackground(color); }

void AdsDefaultController::SetBannerHiddenCauseFullScreenAds(bool value) {
    _isBannerHiddenCauseFullScreenAds = value;
    UpdateBanner();
}

void AdsDefaultController::UpdateBanner() {
    // The setters store their value before calling this, so changes made too early aren't lost;
    // OnAdsChanged evaluates them once ads are requested and the platform is inited.
    if (!IsInited() || !IsAdsRequested()) return;
    const bool visible = _isBannerActive && _isWindowsHidden && _isBannerEnabled &&
                         !_isBannerHiddenCauseFullScreenAds && !IsAdsDisabledForTime();
    // The platform is called just when the visibility changes, so repeated updates don't show or
    // hide the banner twice.
    if (visible == _isBannerVisible) return;
    _isBannerVisible = visible;
    if (visible)
        _platform->ShowBanner();
    else
        _platform->HideBanner();
}

float AdsDefaultController::GetBannerHeight(float canvasHeight) {
    if (!_isBannerEnabled) return 0.0f;
    const int screenHeight = engine::native::DisplayMetrics().Height();
    if (screenHeight <= 0) return 0.0f;
    // Scales the platform's height from screen to canvas units. A banner of 150 on a screen 2400
    // high becomes 67.5 on a canvas of 1080. The height depends on the banner being enabled, not
    // on whether it is visible now.
    return _platform->GetBannerHeight() * canvasHeight / static_cast<float>(screenHeight);
}

// ---- Temporary ads-off date

bool AdsDefaultController::IsAdsDisabledForTime() const {
    // A missing date reads as the minimum, which is in the past, so ads are then on. They are also
    // on at the exact end time.
    return PlayerPrefsExtensions::GetDate(NO_ADS_TEMPORARY_DISABLING, DateTime::MinValue()) > DateTime::Now();
}

void AdsDefaultController::SetDisableAdsForTime(DateTime endDateTime) {
    // The period can be extended but not shortened: with an end of 18:00 stored, 17:00 is ignored
    // and 20:00 replaces it.
    if (endDateTime <= PlayerPrefsExtensions::GetDate(NO_ADS_TEMPORARY_DISABLING, DateTime::MinValue())) return;
    PlayerPrefsExtensions::SetDate(NO_ADS_TEMPORARY_DISABLING, endDateTime);
    engine::PlayerPrefs::Save();
    UpdateBanner();
    ArmAdsOffAlarm();
}

void AdsDefaultController::ArmAdsOffAlarm() {
    // The old subscription is removed first, so that the timer follows the newest date.
    MainTimer::Unsubscribe(NO_ADS_TEMPORARY_DISABLING_TIMER);
    MainTimer::Subscribe(NO_ADS_TEMPORARY_DISABLING_TIMER, WhileAlive(std::function<void()>([this] {
                             // The key is deleted before the banner update, so
                             // IsAdsDisabledForTime already reports false when UpdateBanner asks
                             // it.
                             engine::PlayerPrefs::DeleteKey(NO_ADS_TEMPORARY_DISABLING);
                             UpdateBanner();
                         })),
                         PlayerPrefsExtensions::GetDate(NO_ADS_TEMPORARY_DISABLING, DateTime::MinValue()));
}

}  // namespace lm
