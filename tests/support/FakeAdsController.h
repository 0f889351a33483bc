/*
 * Stands in for the ads controller so that code which shows ads or configures them can be tested
 * without an ad platform. Tests set the public answer fields, run the code, then compare the
 * recorded calls in order. Shows complete through the result fields at once, or park their
 * callback for the test to finish later. Events are plain members that the test raises itself, and
 * the setters change none of the answers.
 */
#pragma once
// A recording ads controller for tests: every operation answers a settable
// value and appends its name (with its main argument) to `calls`. Derive and
// override what a test needs to steer further.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monetisation/ads/IAdsController.h"

namespace lmtest {

// The answer fields are read at the time of each query, so a test can change them midway. Recorded
// operations do not feed back into them: after SetInterLoadAlways(true), IsInterLoadAlways still
// answers what interLoadAlways holds.
class FakeAdsController : public lm::IAdsController {
public:
    // Answers.
    bool inited = true;
    bool adsRequested = true;
    bool bannerEnabled = true;
    bool interEnabled = true;
    bool rewardEnabled = true;
    bool interLoadAlways = false;
    bool interPlaying = false;
    bool rewardPlaying = false;
    bool hidingApp = false;
    // The ready flags answer queries only. A show does not look at them, so it completes with its
    // result field even when these are false.
    bool rewardedReady = true;
    bool interstitialReady = true;
    // What a show hands its callback, at once; unset callbacks are kept in
    // `pendingInter` / `pendingReward` for the test to complete.
    bool answerShowsAtOnce = true;
    // Serves both as the callback's argument and as the return value of a show that is answered at
    // once.
    bool interstitialResult = true;
    lm::RewardResult rewardResult = lm::RewardResult::Finished;
    float bannerHeight = 0.0f;

    // Entries are the operation's name, then its arguments separated by spaces, such as
    // "SetBannerActive true". Queries like IsRewardedReady leave no entry.
    std::vector<std::string> calls;
    // There is one slot for each kind of show, so a second pending show replaces the first
    // callback. The slot stays filled after the test has called it, and it is empty if the caller
    // passed no callback.
    std::function<void(bool)> pendingInter;
    std::function<void(lm::RewardResult)> pendingReward;

    // Nothing in this class raises these events, not even a show. A test that needs the before,
    // shown or closed events must raise them in the order it wants.
    engine::Event<bool> bannerEnableChange;
    // The trailing underscore keeps the event apart from the inited flag above.
    engine::Event<> inited_;
    AdEvent bannerImpression, bannerLoaded, interLoaded, rewardedLoaded, bannerShown, interShown, rewardedShown,
        interExpired, rewardedExpired, interClosed, rewardedClosed;
    PlacedAdEvent interImpression, rewardedImpression;
    engine::Event<> beforeInter, beforeReward, rewardedReward, afterInter, afterReward;

    // The accessors return references to the members, so subscribers attach to the same event
    // objects that the test raises.
    engine::Event<bool>& OnBannerEnableChange() override { return bannerEnableChange; }
    engine::Event<>& OnInited() override { return inited_; }
    AdEvent& OnBannerImpressionTracked() override { return bannerImpression; }
    PlacedAdEvent& OnInterstitialImpressionTracked() override { return interImpression; }
    PlacedAdEvent& OnRewardedImpressionTracked() override { return rewardedImpression; }
    AdEvent& OnBannerLoaded() override { return bannerLoaded; }
    AdEvent& OnInterstitialLoaded() override { return interLoaded; }
    AdEvent& OnRewardedLoaded() override { return rewardedLoaded; }
    engine::Event<>& OnBeforeInterstitialShow() override { return beforeInter; }
    engine::Event<>& OnBeforeRewardShow() override { return beforeReward; }
    engine::Event<>& OnRewardedReward() override { return rewardedReward; }
    engine::Event<>& OnAfterInterstitialShow() override { return afterInter; }
    engine::Event<>& OnAfterRewardShow() override { return afterReward; }
    AdEvent& OnBannerShown() override { return bannerShown; }
    AdEvent& OnInterstitialShown() override { return interShown; }
    AdEvent& OnRewardedShown() override { return rewardedShown; }
    AdEvent& OnInterstitialExpired() override { return interExpired; }
    AdEvent& OnRewardedExpired() override { return rewardedExpired; }
    AdEvent& OnInterstitialClosed() override { return interClosed; }
    AdEvent& OnRewardedClosed() override { return rewardedClosed; }

    bool IsInited() const override { return inited; }
    bool IsAdsRequested() const override { return adsRequested; }
    bool IsBannerEnabled() const override { return bannerEnabled; }
    bool IsInterEnabled() const override { return interEnabled; }
    bool IsRewardEnabled() const override { return rewardEnabled; }
    bool IsInterLoadAlways() const override { return interLoadAlways; }
    bool IsInterPlaying() const override { return interPlaying; }
    bool IsRewardPlaying() const override { return rewardPlaying; }
    bool IsHideApplicationByAds() const override { return hidingApp; }
    // Answers the field below, which a show does not update. A test that relies on the current
    // placement sets it by hand.
    std::string CurrentInterstitialPlacement() const override { return currentInterPlacement; }
    std::string CurrentRewardedPlacement() const override { return currentRewardPlacement; }
    std::string currentInterPlacement;
    std::string currentRewardPlacement;

    void Initialize() override { calls.push_back("Initialize"); }
    void ActivateAds() override { calls.push_back("ActivateAds"); }
    // Records the switch only: the enabled flags for banner, interstitial and rewarded ads keep
    // their values.
    void OnAdsChanged(bool enabled) override { calls.push_back(std::string("OnAdsChanged ") + Bool(enabled)); }
    void RecacheAds() override { calls.push_back("RecacheAds"); }
    void SetCheckGoogleConsent(ConsentCheck check) override {
        // The check is kept so that a test can call it in the controller's place, as nothing here
        // does.
        consentCheck = std::move(check);
        calls.push_back("SetCheckGoogleConsent");
    }
    void SetConsentState(bool isGranted) override {
        calls.push_back(std::string("SetConsentState ") + Bool(isGranted));
    }
    ConsentCheck consentCheck;

    bool IsRewardedReady() override { return rewardedReady; }
    void ShowRewarded(const std::string& placement, std::function<void(lm::RewardResult)> cb) override {
        // Recorded before the callback runs, so calls that the callback makes on this controller
        // are listed after the show.
        calls.push_back("ShowRewarded " + placement);
        Reward(std::move(cb));
    }
    // Goes the same way as ShowRewarded, so the outcome is rewardResult or pendingReward. It does
    // not turn into an interstitial.
    void ShowRewardedOrInter(const std::string& placement, std::function<void(lm::RewardResult)> cb) override {
        calls.push_back("ShowRewardedOrInter " + placement);
        Reward(std::move(cb));
    }

    // The condition is dropped and only the call is recorded. The same holds for the other setters
    // that take a function here, except SetCheckGoogleConsent.
    void SetInterCustomCacheCondition(std::function<bool()>) override { calls.push_back("SetInterCustomCacheCondition"); }
    void SetRewardResetInterDelay(bool isReset) override {
        calls.push_back(std::string("SetRewardResetInterDelay ") + Bool(isReset));
    }
    void SetDefaultInterstitialDelay(std::int32_t d) override {
        calls.push_back("SetDefaultInterstitialDelay " + std::to_string(d));
    }
    void SetExpireInterstitialTime(std::int32_t t) override {
        calls.push_back("SetExpireInterstitialTime " + std::to_string(t));
    }
    void SetExpireRewardTime(std::int32_t t) override { calls.push_back("SetExpireRewardTime " + std::to_string(t)); }
    void SetCustomStartInterCheckGetter(std::function<bool()>) override {
        calls.push_back("SetCustomStartInterCheckGetter");
    }
    void SetCustomInterDelayOnStart(std::int32_t d) override {
        calls.push_back("SetCustomInterDelayOnStart " + std::to_string(d));
    }
    // The placement comes before the number: a delay of 30 for "menu" is recorded as
    // "SetCustomInterstitialDelays menu 30".
    void SetCustomInterstitialDelays(const std::string& placement, std::int32_t d) override {
        calls.push_back("SetCustomInterstitialDelays " + placement + " " + std::to_string(d));
    }
    void SetCustomInterstitialPlaceActive(const std::string& placement, bool active) override {
        calls.push_back("SetCustomInterstitialPlaceActive " + placement + " " + Bool(active));
    }
    void SetCustomRewardOrInterCondition(std::function<std::map<lm::AdType, bool>()>) override {
        calls.push_back("SetCustomRewardOrInterCondition");
    }
    void SetBeforeInterPopupShower(std::function<std::shared_ptr<lm::IAdsInterstitialPopup>()>) override {
        calls.push_back("SetBeforeInterPopupShower");
    }

    // One flag answers all three readiness queries, whatever the placement. To make them differ,
    // override them in a derived class.
    bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
    bool IsInterReadyByConditions(const std::string&) override { return interstitialReady; }
    bool IsInterReadyByPlatform(const std::string&) override { return interstitialReady; }
    // This and the delay below are constants: placements are active and have no delay unless a
    // derived class says otherwise.
    bool IsPlacementInterstitialActive(const std::string&) override { return true; }
    std::int32_t GetPlacementDelay(const std::string&) override { return 0; }
    // Completes at once or parks the callback, depending on answerShowsAtOnce. The last argument
    // is neither used nor recorded.
    bool ShowInterstitial(const std::string& placement, std::function<void(bool)> cb, bool) override {
        calls.push_back("ShowInterstitial " + placement);
        if (!answerShowsAtOnce) {
            pendingInter = std::move(cb);
            // A parked show reports that it started, whatever interstitialResult holds.
            return true;
        }
        // The callback runs before the method returns, so the caller must be ready for its answer
        // while still inside this call. With interstitialResult false, the callback gets false and
        // the method returns false as well.
        if (cb) cb(interstitialResult);
        return interstitialResult;
    }
    bool IsReadyToCacheInterstitial() override { return true; }
    void SetInterLoadAlways(bool enabled) override { calls.push_back(std::string("SetInterLoadAlways ") + Bool(enabled)); }

    void SetBannerActive(bool active) override { calls.push_back(std::string("SetBannerActive ") + Bool(active)); }
    void SetWindowsHidden(bool hidden) override { calls.push_back(std::string("SetWindowsHidden ") + Bool(hidden)); }
    // The colour is not part of the entry, so a test can see only that a background was set.
    void SetBannerBackground(lm::AdColor) override { calls.push_back("SetBannerBackground"); }
    // Keeps the asked height in a list of its own instead of in calls, so layout code that asks
    // repeatedly does not disturb the recorded order. The answer is bannerHeight and is not scaled
    // by the argument.
    float GetBannerHeight(float canvasHeight) override {
        bannerHeightAsks.push_back(canvasHeight);
        return bannerHeight;
    }
    // The reference heights the banner's height was asked for.
    std::vector<float> bannerHeightAsks;
    void UpdateBanner() override { calls.push_back("UpdateBanner"); }
    void SetBannerHiddenCauseFullScreenAds(bool value) override {
        calls.push_back(std::string("SetBannerHiddenCauseFullScreenAds ") + Bool(value));
    }
    void SetAfterRewardInterDelay(std::int32_t d) override {
        calls.push_back("SetAfterRewardInterDelay " + std::to_string(d));
    }
    // The end time is not recorded, only that the pause was requested.
    void SetDisableAdsForTime(lm::DateTime) override { calls.push_back("SetDisableAdsForTime"); }

private:
    // Fixes the spelling of flags in the recorded entries, so expected texts use "true" and
    // "false" and not 1 and 0.
    static const char* Bool(bool b) { return b ? "true" : "false"; }
    // Shared ending of both rewarded shows. It parks the callback in pendingReward, or calls it at
    // once with rewardResult; a missing callback is skipped, since calling an empty std::function
    // throws.
    void Reward(std::function<void(lm::RewardResult)> cb) {
        if (!answerShowsAtOnce) {
            pendingReward = std::move(cb);
            return;
        }
        if (cb) cb(rewardResult);
    }
};

}  // namespace lmtest
