// The default controller's start, the store's no-ads switch, the banner's
// visibility and height, the lifetime of loaded ads and the temporary ads-off
// date.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/sdk/AudienceNetworkStandIn.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/MainTimer.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"

namespace {
using lm::AdType;
using lm::RewardResult;
using lmtest::FrameDriver;

// The tests read the controller through the calls its platform records and through its signals.
// Starting the platform and activating the ads are separate steps, and activation has no effect
// until the start is complete. After that the banner is decided anew when the ads state, the
// window, the full-screen flag or the ads-off date changes. Rewarded videos keep playing when the
// ads state or the date stops the rest.
class AdsStart : public lmtest::AdsControllerTest {};

TEST_F(AdsStart, ConstructionHandsThePlatformTheExpiryTimes) {
    // The whole list is compared: construction hands on both times, interstitial first, and asks
    // nothing else of the platform.
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"inter_expiration 3600", "rewarded_expiration 3600"}));
    platform->calls.clear();
    // A negative time is kept as -1. The setter sends both times again but leaves out the one at
    // -1, so only the rewarded line remains.
    controller->SetExpireInterstitialTime(-10);
    EXPECT_EQ(platform->calls, std::vector<std::string>{"rewarded_expiration 3600"}) << "-1 hands nothing on";
    platform->calls.clear();
    // The interstitial time is still -1 from the step above, so again one line comes, now with
    // 120.
    controller->SetExpireRewardTime(120);
    EXPECT_EQ(platform->calls, std::vector<std::string>{"rewarded_expiration 120"});
}

TEST_F(AdsStart, InitializeStartsThePlatformOnceAndGrantsConsent) {
    int inited = 0;
    auto c = controller->OnInited().Connect([&] { ++inited; });
    // Holds the platform's start open until CompleteInit, so the state in between can be checked.
    platform->initAtOnce = false;
    controller->Initialize();
    // Comes while the first start is still pending, and must not start the platform or send the
    // consent again.
    controller->Initialize();
    EXPECT_EQ(platform->Count("init"), 1);
    EXPECT_EQ(platform->Count("consent true"), 1);
    EXPECT_FALSE(controller->IsInited());
    controller->ActivateAds();
    EXPECT_FALSE(controller->IsAdsRequested()) << "nothing is activated before the platform's start";

    platform->CompleteInit();
    EXPECT_TRUE(controller->IsInited());
    EXPECT_EQ(inited, 1);
    // The early ActivateAds was dropped, not kept for later: completing the start does not carry
    // it out.
    EXPECT_FALSE(controller->IsAdsRequested());
}

TEST_F(AdsStart, ActivateAdsRunsOnceAndFollowsTheStore) {
    controller->Initialize();
    // The log may already hold lines, so the test counts what activation adds.
    const auto before = engine::sdk::StandInLog::Read(engine::sdk::audience_network::kLogFile).size();
    std::vector<bool> bannerChanges;
    auto c = controller->OnBannerEnableChange().Connect([&](bool on) { bannerChanges.push_back(on); });
    controller->ActivateAds();
    // The repeat must add nothing: one banner change, one request for each kind and one log line
    // are expected from both calls together.
    controller->ActivateAds();
    EXPECT_TRUE(controller->IsAdsRequested());
    EXPECT_TRUE(controller->IsInterEnabled());
    EXPECT_EQ(bannerChanges, std::vector<bool>{true});
    EXPECT_EQ(platform->Count("request_inter"), 1);
    EXPECT_EQ(platform->Count("request_rewarded"), 1);
    const auto log = engine::sdk::StandInLog::Read(engine::sdk::audience_network::kLogFile);
    // Asserted, because the checks below read the last entry.
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_EQ(log.back()["op"], "set_data_processing_options");
    EXPECT_TRUE(log.back()["options"].empty());

    // A store change re-decides the ads state from the store's answer.
    controller->OnAdsChanged(false);
    // The two calls read the other way round: false given to OnAdsChanged turns ads off, while the
    // store's no-ads signal with false brings them back.
    EXPECT_FALSE(controller->IsInterEnabled());
    lm::StoreManager::OnNoAdsChanged(false);
    EXPECT_TRUE(controller->IsInterEnabled());
    EXPECT_EQ(bannerChanges, (std::vector<bool>{true, false, true}));
}

TEST_F(AdsStart, AdsOffKeepsRewardedVideosAndHidesTheBanner) {
    Start();
    controller->SetBannerActive(true);
    ASSERT_EQ(platform->Count("show_banner"), 1);
    std::vector<bool> bannerChanges;
    // Connected after the banner is up, so the list holds only the change to off.
    auto c = controller->OnBannerEnableChange().Connect([&](bool on) { bannerChanges.push_back(on); });
    controller->OnAdsChanged(false);
    EXPECT_EQ(bannerChanges, std::vector<bool>{false});
    EXPECT_EQ(platform->Count("hide_banner"), 1);
    // With an ad loaded, a false answer can come only from the ads state.
    Load(AdType::Interstitial);
    EXPECT_FALSE(controller->IsInterstitialReady("main"));
    EXPECT_EQ(WatchRewarded("p", true), std::vector<RewardResult>{RewardResult::Finished});
}

// ---- Banner

struct BannerCase {
    const char* name;
    // Whether ActivateAds is called; without it the other conditions must not bring up the banner.
    bool activate;
    bool active;
    // Handed to SetWindowsHidden, where true lets the banner show and false hides it.
    bool windowPermits;
    bool enabled;
    // True keeps the banner down, unlike the flags above, where true is what lets it show.
    bool fullScreenAd;
    bool adsOffDate;
    bool visible;
};

class Banner : public lmtest::AdsControllerTest, public ::testing::WithParamInterface<BannerCase> {};

// SetBannerActive comes last: until then the banner is not wanted, so the steps before can't show
// it and later hide it. That is why one show at most and no hide is expected.
TEST_P(Banner, ShownOnlyWhenAllFiveConditionsHoldAfterActivation) {
    const BannerCase& c = GetParam();
    controller->Initialize();
    if (c.activate) controller->ActivateAds();
    if (!c.enabled) controller->OnAdsChanged(false);
    if (c.adsOffDate) controller->SetDisableAdsForTime(lm::DateTime::Now().AddHours(1));
    controller->SetWindowsHidden(c.windowPermits);
    controller->SetBannerHiddenCauseFullScreenAds(c.fullScreenAd);
    controller->SetBannerActive(c.active);
    EXPECT_EQ(platform->Count("show_banner"), c.visible ? 1 : 0);
    EXPECT_EQ(platform->Count("hide_banner"), 0);
}

// Each row after AllHold changes a single input, so each condition alone must be enough to keep
// the banner away.
INSTANTIATE_TEST_SUITE_P(Table, Banner,
                         ::testing::Values(BannerCase{"AllHold", true, true, true, true, false, false, true},
                                           BannerCase{"NotActivated", false, true, true, true, false, false, false},
                                           BannerCase{"NotWanted", true, false, true, true, false, false, false},
                                           BannerCase{"WindowForbids", true, true, false, true, false, false, false},
                                           BannerCase{"AdsOff", true, true, true, false, false, false, false},
                                           BannerCase{"FullScreenAd", true, true, true, true, true, false, false},
                                           BannerCase{"AdsOffDate", true, true, true, true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first call already shows the banner, so permitting the window twice adds no second show, and
// forbidding it twice sends one hide.
TEST_F(AdsStart, TheBannerIsSentOnlyWhenItsVisibilityChanges) {
    Start();
    controller->SetBannerActive(true);
    controller->SetWindowsHidden(true);
    controller->SetWindowsHidden(true);
    EXPECT_EQ(platform->Count("show_banner"), 1);
    controller->SetWindowsHidden(false);
    controller->SetWindowsHidden(false);
    EXPECT_EQ(platform->Count("hide_banner"), 1);
    // With the full-screen flag up, permitting the window must not show the banner. Dropping the
    // flag is then enough, with no further call for the window: the second show.
    controller->SetBannerHiddenCauseFullScreenAds(true);
    controller->SetWindowsHidden(true);
    EXPECT_EQ(platform->Count("show_banner"), 1);
    controller->SetBannerHiddenCauseFullScreenAds(false);
    EXPECT_EQ(platform->Count("show_banner"), 2);
}

TEST_F(AdsStart, BannerHeightInTheCallersUnits) {
    Start();
    platform->bannerHeight = 150;
    display->height = 2400;
    // The pixel height is scaled to the caller's screen height: 150 * 1920 / 2400 = 120.
    EXPECT_FLOAT_EQ(controller->GetBannerHeight(1920), 120.0f);
    controller->SetBannerActive(false);
    EXPECT_FLOAT_EQ(controller->GetBannerHeight(1920), 120.0f) << "only the ads state matters";
    display->height = 0;
    EXPECT_FLOAT_EQ(controller->GetBannerHeight(1920), 0.0f) << "no screen, no height";
    // The screen is restored first, so the next zero can come only from the ads being off.
    display->height = 2400;
    controller->OnAdsChanged(false);
    EXPECT_FLOAT_EQ(controller->GetBannerHeight(1920), 0.0f);
}

// ---- Temporary ads-off date

TEST_F(AdsStart, TheAdsOffDateStopsInterstitialsAndTheBannerUntilItPasses) {
    Start();
    controller->SetBannerActive(true);
    Load(AdType::Interstitial);
    const lm::DateTime end = lm::DateTime::Now().AddHours(1);
    controller->SetDisableAdsForTime(end);
    EXPECT_EQ(platform->Count("hide_banner"), 1);
    // The minimum is what the read gives when nothing is stored, so equality with end proves that
    // the date was saved.
    EXPECT_EQ(lm::PlayerPrefsExtensions::GetDate(lm::AdsDefaultController::NO_ADS_TEMPORARY_DISABLING,
                                                 lm::DateTime::MinValue()),
              end);
    EXPECT_FALSE(controller->IsInterstitialReady("main"));
    controller->SetDisableAdsForTime(end.AddMinutes(-30));  // an earlier end changes nothing
    EXPECT_EQ(lm::PlayerPrefsExtensions::GetDate(lm::AdsDefaultController::NO_ADS_TEMPORARY_DISABLING,
                                                 lm::DateTime::MinValue()),
              end);
    EXPECT_EQ(WatchRewarded("p", false), std::vector<RewardResult>{RewardResult::Canceled}) << "rewarded still play";

    // One second short of the hour, so the date must still hold. The next two seconds bring the
    // clock to 3601, past it.
    Advance(3599);
    EXPECT_FALSE(controller->IsInterstitialReady("main"));
    Advance(2);
    FrameDriver::Step();  // alarms due in the same frame as the ads' expiry fire one a frame
    EXPECT_FALSE(lm::MainTimer::ExistSubscription(lm::AdsDefaultController::NO_ADS_TEMPORARY_DISABLING_TIMER));
    EXPECT_EQ(lm::PlayerPrefsExtensions::GetDate(lm::AdsDefaultController::NO_ADS_TEMPORARY_DISABLING,
                                                 lm::DateTime::Now()),
              lm::DateTime::MinValue())
        << "the date was removed (and reads as the minimum again)";
    // The first show was the test's own SetBannerActive; the second comes from the date running
    // out, with no call for the banner.
    EXPECT_EQ(platform->Count("show_banner"), 2);
    // Loaded anew, because the first interstitial reached its own 3600-second expiry during the
    // same hour.
    Load(AdType::Interstitial);
    EXPECT_TRUE(controller->IsInterstitialReady("main"));
}

// The date is stored before the controller starts, as if left by an earlier run. The start must
// both obey it and set the timer that ends it, since the banner appears after 101 seconds without
// another call.
TEST_F(AdsStart, AStoredAdsOffDateIsArmedAtTheStart) {
    lm::PlayerPrefsExtensions::SetDate(lm::AdsDefaultController::NO_ADS_TEMPORARY_DISABLING,
                                       lm::DateTime::Now().AddSeconds(100));
    Start();
    controller->SetBannerActive(true);
    EXPECT_EQ(platform->Count("show_banner"), 0);
    Advance(101);
    EXPECT_EQ(platform->Count("show_banner"), 1);
}

}  // namespace
