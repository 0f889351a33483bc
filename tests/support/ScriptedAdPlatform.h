/*
 * Traffic runs two ways here. The base calls the overridden steps, which append a text entry to
 * calls, while the test calls Load, Open, Close and the like, which pass into the base's handlers.
 * No step leads to a notice by itself, except that initialization completes at once when
 * initAtOnce is set. Revenues and banner height are plain fields that the test sets and the
 * getters return.
 */
#pragma once
// An ad platform over the platform base whose network is the test: the
// internal steps only record what they were asked, and the test reports the
// network's notices (loads, opens, closes, rewards, failures, impressions)
// through the base's handlers, as an SDK's callbacks would.
//
//   auto* p = lmtest::ScriptedAdPlatform::CreatePlatform();
//   p->SetController(&controller);
//   p->Initialize();                       // started at once unless initAtOnce is false
//   p->RequestInterstitial();              // p->Count("request_inter") == 1
//   p->Load(lm::AdType::Interstitial);     // the loaded event comes with the next queue drain

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "monetisation/ads/AbstractBaseAdPlatform.h"

namespace lmtest {

// The class hands itself to its base as the template argument; CreatePlatform in the example above
// is inherited from there.
class ScriptedAdPlatform : public lm::AbstractBaseAdPlatform<ScriptedAdPlatform> {
public:
    static constexpr std::string_view kTypeName = "ScriptedAdPlatform";

    std::string name = "Scripted";
    // InitializeInternal sets Inited and raises OnInited at once; otherwise CompleteInit() does.
    bool initAtOnce = true;
    std::int32_t maxRequestTimeout = 10;
    float bannerHeight = 0.0f;
    // The two revenues are independent of the records passed to Load or Impression; a test that
    // needs them to agree sets both.
    double interstitialRevenue = 0.0;
    double rewardedRevenue = 0.0;

    // In order: "init", "request_inter", "request_rewarded", "show_inter",
    // "show_rewarded", "show_banner", "hide_banner", "inter_expiration <s>",
    // "rewarded_expiration <s>", "consent <true|false>".
    std::vector<std::string> calls;
    // Compares whole entries, so after SetConsentState(true) Count("consent true") is 1 but
    // Count("consent") is 0.
    int Count(std::string_view call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    const std::string& Name() const override { return name; }
    std::int32_t MaxRequestTimeout() const override { return maxRequestTimeout; }

    // The flag is set before the event is raised, so a listener that checks the state from inside
    // OnInited already finds it initialized.
    void CompleteInit() {
        SetInited(true);
        InvokeOnInited();
    }

    // ---- The network's notices
    void Load(lm::AdType type, std::shared_ptr<lm::AdInfo> record = Record("scripted")) {
        // A type that is neither interstitial nor rewarded is taken as a banner.
        if (type == lm::AdType::Interstitial)
            InterstitialLoadedHandler(std::move(record));
        else if (type == lm::AdType::Rewarded)
            RewardedVideoLoadedHandler(std::move(record));
        else
            InvokeOnBannerLoaded(std::move(record));
    }
    // There is no banner branch: every type other than Interstitial is reported as a rewarded
    // failure.
    void FailLoad(lm::AdType type) {
        if (type == lm::AdType::Interstitial)
            InterstitialLoadFailedHandler("no fill");
        else
            RewardedVideoLoadFailedHandler("no fill");
    }
    void Open(lm::AdType type, std::shared_ptr<lm::AdInfo> record = Record("scripted")) {
        if (type == lm::AdType::Interstitial)
            InterstitialOpenedHandler(std::move(record));
        else
            RewardedVideoOpenedHandler(std::move(record));
    }
    // The default argument is evaluated on each call, so Open and Close without a record pass two
    // different AdInfo objects. Pass one shared record to both when a test needs them to be the
    // same ad.
    void Close(lm::AdType type, std::shared_ptr<lm::AdInfo> record = Record("scripted")) {
        if (type == lm::AdType::Interstitial)
            InterstitialClosedHandler(std::move(record));
        else
            RewardedVideoClosedHandler(std::move(record));
    }
    void FailShow(lm::AdType type) {
        if (type == lm::AdType::Interstitial)
            InterstitialShowFailedHandler("show failed");
        else
            RewardedVideoShowFailedHandler("show failed");
    }
    void Impression(lm::AdType type, std::shared_ptr<lm::AdInfo> record = Record("scripted")) {
        if (type == lm::AdType::Interstitial)
            InterstitialImpressionHandler(std::move(record));
        else if (type == lm::AdType::Rewarded)
            RewardedVideoImpressionHandler(std::move(record));
        else
            InvokeOnBannerImpressionTracked(std::move(record));
    }
    // Separate from Close, so the test decides whether a reward comes at all and whether it comes
    // before or after the closing.
    void Reward(std::shared_ptr<lm::AdInfo> record = Record("scripted")) { RewardedVideoGetRewardHandler(std::move(record)); }

    // ---- The base's state
    bool IsLoadedNow(lm::AdType type) { return IsLoaded(type); }
    bool IsShownNow(lm::AdType type) { return _adUnitToShownMapping[type]; }
    // This and the neighbouring accessors read the base's own bookkeeping, so a test sees what the
    // handlers did to it and not a copy kept here.
    lm::DateTime RequestedAt(lm::AdType type) { return _adUnitToRequestedMapping[type]; }
    std::int32_t InterstitialAttempts() const { return _interstitialRequestAttempts; }
    std::int32_t RewardedAttempts() const { return _rewardedRequestAttempts; }

    // The platform text is fixed and does not follow the name field: a test that changes name
    // still gets records that say "Scripted".
    static std::shared_ptr<lm::AdInfo> Record(const std::string& network = "scripted") {
        auto record = std::make_shared<lm::AdInfo>();
        record->SetPlatform("Scripted");
        record->SetNetworkName(network);
        return record;
    }

    // ---- Recorded parts of the contract
    void ShowBanner() override { calls.push_back("show_banner"); }
    void HideBanner() override { calls.push_back("hide_banner"); }
    float GetBannerHeight() override { return bannerHeight; }
    // Recorded first, then forwarded so that the base still applies the value; 30 is recorded as
    // "inter_expiration 30". The call must stay qualified, since a plain one would enter this
    // override again without end.
    void SetInterstitialExpirationTime(std::int32_t time) override {
        calls.push_back("inter_expiration " + std::to_string(time));
        AbstractBaseAdPlatform::SetInterstitialExpirationTime(time);
    }
    void SetRewardedVideoExpirationTime(std::int32_t time) override {
        calls.push_back("rewarded_expiration " + std::to_string(time));
        AbstractBaseAdPlatform::SetRewardedVideoExpirationTime(time);
    }
    void SetConsentState(bool isGranted) override {
        calls.push_back(std::string("consent ") + (isGranted ? "true" : "false"));
        AbstractBaseAdPlatform::SetConsentState(isGranted);
    }
    double GetCurrentInterstitialRevenue() override { return interstitialRevenue; }
    double GetCurrentRewardedAdRevenue() override { return rewardedRevenue; }

protected:
    // The entry is written before completion, so a request that an OnInited listener makes lands
    // after "init" in calls.
    void InitializeInternal() override {
        calls.push_back("init");
        if (initAtOnce) CompleteInit();
    }
    // The four steps below leave the request or show pending; it goes on when the test reports an
    // outcome, for example with Load or FailLoad.
    void RequestRewardedVideoInternal() override { calls.push_back("request_rewarded"); }
    void ShowRewardedVideoInternal() override { calls.push_back("show_rewarded"); }
    void RequestInterstitialInternal() override { calls.push_back("request_inter"); }
    void ShowInterstitialInternal() override { calls.push_back("show_inter"); }
};

}  // namespace lmtest
