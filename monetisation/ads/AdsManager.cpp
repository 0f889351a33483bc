/*
 * Gives the game one process-wide front to ads, so callers never hold the controller themselves.
 * Calls pass down to the current controller, and the controller's events are relayed up to events
 * of the same names on this class, which stay put when the controller is swapped. Nothing set here
 * is stored or queued, so SetController has to come before Initialize and the settings. Until then
 * settings are dropped, queries give false, zero or an empty string, and shows report at once that
 * nothing ran. State is static and unlocked, so it belongs to the main thread.
 */
#include "monetisation/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "monetisation/ads/AdsDefaultController.h"
#include "monetisation/ads/AdsRemoteInfo.h"
#include "monetisation/ads/AdsRemoteKey.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace lm {

// Builds the platform on first use and returns the same object afterwards, so the asset is read
// and a mismatch logged once. The object must stay put once handed out: a controller keeps the raw
// pointer and does not own it.
IAdsPlatform* AdsManager::Platform() {
    if (_platform) return _platform;
    std::string choice;
    // A missing asset or a root that is not an object leaves the choice empty instead of failing;
    // the check below then treats it like any other name.
    if (auto json = engine::Resources::LoadJson(kPlatformAsset); json && json->is_object())
        choice = engine::JsonGet<std::string>(*json, "platform", "");
    // The name decides only whether an error is logged. The same mock-up platform is created
    // either way, so callers get a non-null pointer.
    if (choice != MockupAdsPlatform::PlatformName)
        engine::Log::Error("[AdsManager] unknown ads platform \"{}\" in {}: the mock-up platform is used", choice,
                           kPlatformAsset);
    _ownedPlatform = std::make_unique<MockupAdsPlatform>();
    _platform = _ownedPlatform.get();
    return _platform;
}

// Installs the given controller, or builds the default one over Platform() when passed null, and
// hooks up the relays. May be called again to swap controllers, but settings made on the former
// one are not carried over and must be applied anew.
void AdsManager::SetController(std::shared_ptr<IAdsController> customController) {
    // Relays of the former controller go first; otherwise a controller still held elsewhere would
    // keep raising events here beside the new one.
    _relays.Clear();
    // The right side is evaluated before the old controller is released. A new default controller
    // therefore registers with the platform while the former one still exists, and the platform,
    // which keeps the last controller given, already points to the new one when the old reference
    // is dropped.
    _controller = customController ? std::move(customController) : std::make_shared<AdsDefaultController>(Platform());
    IAdsController& c = *_controller;
    // The relays capture nothing and reach only static events, so they hold no pointer to a
    // controller that may be replaced.
    _relays += c.OnInited().Connect([] { OnInited(); });
    _relays += c.OnBannerEnableChange().Connect([](bool enabled) { OnBannerEnableChange(enabled); });
    _relays += c.OnBannerImpressionTracked().Connect([](std::shared_ptr<AdInfo> r) { OnBannerImpressionTracked(r); });
    _relays += c.OnInterstitialImpressionTracked().Connect(
        [](std::shared_ptr<AdInfo> r, std::string placement) { OnInterstitialImpressionTracked(r, placement); });
    _relays += c.OnRewardedImpressionTracked().Connect(
        [](std::shared_ptr<AdInfo> r, std::string placement) { OnRewardedImpressionTracked(r, placement); });
    _relays += c.OnBannerLoaded().Connect([](std::shared_ptr<AdInfo> r) { OnBannerLoaded(r); });
    _relays += c.OnInterstitialLoaded().Connect([](std::shared_ptr<AdInfo> r) { OnInterstitialLoaded(r); });
    _relays += c.OnRewardedLoaded().Connect([](std::shared_ptr<AdInfo> r) { OnRewardedLoaded(r); });
    _relays += c.OnBeforeInterstitialShow().Connect([] { OnBeforeInterstitialShow(); });
    _relays += c.OnBeforeRewardShow().Connect([] { OnBeforeRewardShow(); });
    _relays += c.OnRewardedReward().Connect([] { OnRewardedReward(); });
    _relays += c.OnAfterInterstitialShow().Connect([] { OnAfterInterstitialShow(); });
    _relays += c.OnAfterRewardShow().Connect([] { OnAfterRewardShow(); });
    _relays += c.OnBannerShown().Connect([](std::shared_ptr<AdInfo> r) { OnBannerShown(r); });
    _relays += c.OnInterstitialShown().Connect([](std::shared_ptr<AdInfo> r) { OnInterstitialShown(r); });
    _relays += c.OnRewardedShown().Connect([](std::shared_ptr<AdInfo> r) { OnRewardedShown(r); });
    _relays += c.OnInterstitialExpired().Connect([](std::shared_ptr<AdInfo> r) { OnInterstitialExpired(r); });
    _relays += c.OnRewardedExpired().Connect([](std::shared_ptr<AdInfo> r) { OnRewardedExpired(r); });
    _relays += c.OnInterstitialClosed().Connect([](std::shared_ptr<AdInfo> r) { OnInterstitialClosed(r); });
    _relays += c.OnRewardedClosed().Connect([](std::shared_ptr<AdInfo> r) { OnRewardedClosed(r); });
}

// Guard for calls whose loss would go unnoticed: it logs the operation and returns null, and the
// caller then skips it. The raw pointer is for immediate use, since the next SetController may
// destroy its target.
IAdsController* AdsManager::Require(const char* operation) {
    if (!_controller) engine::Log::Warning("[AdsManager] {} before SetController: ignored", operation);
    return _controller.get();
}

bool AdsManager::IsInited() { return _controller && _controller->IsInited(); }
// Unlike the interstitial and rewarded switches below, this one also needs a finished start. The
// default controller's banner switch begins as true, so before its start this gives false while
// IsInterEnabled gives true.
bool AdsManager::IsBannerEnabled() { return IsInited() && _controller->IsBannerEnabled(); }
bool AdsManager::IsAdsRequested() { return _controller && _controller->IsAdsRequested(); }
bool AdsManager::IsInterEnabled() { return _controller && _controller->IsInterEnabled(); }
bool AdsManager::IsRewardEnabled() { return _controller && _controller->IsRewardEnabled(); }
bool AdsManager::IsInterPlaying() { return _controller && _controller->IsInterPlaying(); }
bool AdsManager::IsRewardPlaying() { return _controller && _controller->IsRewardPlaying(); }
bool AdsManager::IsHideApplicationByAds() { return _controller && _controller->IsHideApplicationByAds(); }
std::string AdsManager::CurrentInterstitialPlacement() {
    return _controller ? _controller->CurrentInterstitialPlacement() : std::string();
}
std::string AdsManager::CurrentRewardedPlacement() {
    return _controller ? _controller->CurrentRewardedPlacement() : std::string();
}

// Remote config gets its defaults before the controller starts, so values exist by the time
// start-up code might read them. This happens even with no controller, when only the second step
// is dropped.
void AdsManager::Initialize() {
    RemoteConfigManager<AdsRemoteKey>::Initialize(AdsRemoteInfo::defaults());
    if (auto* c = Require("Initialize")) c->Initialize();
}

void AdsManager::SetCheckGoogleConsent(IAdsController::ConsentCheck checkGoogleConsent) {
    if (auto* c = Require("SetCheckGoogleConsent")) c->SetCheckGoogleConsent(std::move(checkGoogleConsent));
}

// Ignored without a warning when there is no controller, as are SetConsentState, SetWindowsHidden
// and SetDisableAdsForTime.
void AdsManager::ActivateAds() {
    if (_controller) _controller->ActivateAds();
}

void AdsManager::SetConsentState(bool isGranted) {
    if (_controller) _controller->SetConsentState(isGranted);
}

// ---- Rewarded

bool AdsManager::IsRewardedReady() { return _controller && _controller->IsRewardedReady(); }

void AdsManager::ShowRewarded(const std::string& placement, std::function<void(RewardResult)> closeCallback) {
    if (_controller) {
        _controller->ShowRewarded(placement, std::move(closeCallback));
        // The callback has been moved into the controller, so running on could report a second
        // result or call a moved-from function.
        return;
    }
    // Keeps the promise of one result per show: without a controller the callback runs
    // synchronously, before this method returns.
    if (closeCallback) closeCallback(RewardResult::DisabledVideo);
}

void AdsManager::ShowRewardedOrInter(const std::string& placement,
                                     std::function<void(RewardResult)> closeRewardCallback) {
    if (_controller) {
        _controller->ShowRewardedOrInter(placement, std::move(closeRewardCallback));
        return;
    }
    if (closeRewardCallback) closeRewardCallback(RewardResult::DisabledVideo);
}

void AdsManager::SetCustomRewardOrInterCondition(std::function<std::map<AdType, bool>()> condition) {
    if (auto* c = Require("SetCustomRewardOrInterCondition")) c->SetCustomRewardOrInterCondition(std::move(condition));
}
void AdsManager::SetRewardResetInterDelay(bool isReset) {
    if (auto* c = Require("SetRewardResetInterDelay")) c->SetRewardResetInterDelay(isReset);
}
void AdsManager::SetAfterRewardInterDelay(std::int32_t delay) {
    if (auto* c = Require("SetAfterRewardInterDelay")) c->SetAfterRewardInterDelay(delay);
}
void AdsManager::SetExpireRewardTime(std::int32_t time) {
    if (auto* c = Require("SetExpireRewardTime")) c->SetExpireRewardTime(time);
}

// ---- Interstitial

void AdsManager::SetDefaultInterstitialDelay(std::int32_t delay) {
    if (auto* c = Require("SetDefaultInterstitialDelay")) c->SetDefaultInterstitialDelay(delay);
}
void AdsManager::SetExpireInterstitialTime(std::int32_t time) {
    if (auto* c = Require("SetExpireInterstitialTime")) c->SetExpireInterstitialTime(time);
}
void AdsManager::SetInterAlwaysLoad(bool isEnabled) {
    if (auto* c = Require("SetInterAlwaysLoad")) c->SetInterLoadAlways(isEnabled);
}
void AdsManager::SetCustomStartInterCheckGetter(std::function<bool()> startInterGetter) {
    if (auto* c = Require("SetCustomStartInterCheckGetter")) c->SetCustomStartInterCheckGetter(std::move(startInterGetter));
}
void AdsManager::SetCustomInterDelayOnStart(std::int32_t interDelayOnStart) {
    if (auto* c = Require("SetCustomInterDelayOnStart")) c->SetCustomInterDelayOnStart(interDelayOnStart);
}
void AdsManager::SetCustomInterstitialDelays(const std::string& placement, std::int32_t delay) {
    if (auto* c = Require("SetCustomInterstitialDelays")) c->SetCustomInterstitialDelays(placement, delay);
}
void AdsManager::SetCustomInterstitialPlaceActive(const std::string& placement, bool isActive) {
    if (auto* c = Require("SetCustomInterstitialPlaceActive")) c->SetCustomInterstitialPlaceActive(placement, isActive);
}
void AdsManager::SetBeforeInterPopupShower(
    std::function<std::shared_ptr<IAdsInterstitialPopup>()> interPopupShower) {
    if (auto* c = Require("SetBeforeInterPopupShower")) c->SetBeforeInterPopupShower(std::move(interPopupShower));
}
bool AdsManager::IsInterstitialReady(const std::string& placement) {
    return _controller && _controller->IsInterstitialReady(placement);
}
bool AdsManager::IsPlacementInterstitialActive(const std::string& placement) {
    return _controller && _controller->IsPlacementInterstitialActive(placement);
}
// Zero without a controller looks the same as a real delay of zero, but IsInterstitialReady is
// false then, so it does not mean that an ad may show.
std::int32_t AdsManager::GetPlacementDelay(const std::string& placement) {
    return _controller ? _controller->GetPlacementDelay(placement) : 0;
}

// The return value tells whether a show started, while the callback tells whether an interstitial
// was on screen, so true may be followed by callback(false). Without a controller both are false,
// and the callback runs before the return.
bool AdsManager::ShowInterstitial(const std::string& placement, std::function<void(bool)> closeCallback,
                                  bool withPopup) {
    if (_controller) return _controller->ShowInterstitial(placement, std::move(closeCallback), withPopup);
    if (closeCallback) closeCallback(false);
    return false;
}

// ---- Banner

void AdsManager::SetBannerActive(bool active) {
    if (auto* c = Require("SetBannerActive")) c->SetBannerActive(active);
}
void AdsManager::SetBannerBackground(AdColor color) {
    if (auto* c = Require("SetBannerBackground")) c->SetBannerBackground(color);
}
// A value sent before SetController is lost, and the default controller then starts from its own
// initial true.
void AdsManager::SetWindowsHidden(bool hidden) {
    if (_controller) _controller->SetWindowsHidden(hidden);
}
float AdsManager::GetBannerHeight(float canvasHeight) {
    return _controller ? _controller->GetBannerHeight(canvasHeight) : 0.0f;
}

// The date is handed on and not kept here, so it has to be set again after a controller swap.
void AdsManager::SetDisableAdsForTime(DateTime endDateTime) {
    if (_controller) _controller->SetDisableAdsForTime(endDateTime);
}

}  // namespace lm
