// The game's ads controller against remote values: the placements switched
// off remotely, the banner switch a fetch can only clear, the special delay
// after the install, and the no-ads state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AppData.h"
#include "game/GameTestSupport.h"
#include "game/ads/LettermazeAdsController.h"
#include "monetisation/ads/AdsTestSupport.h"

namespace {
using Client::Scripts::Ads::LettermazeAdsController;
using lmtest::FrameDriver;

class LettermazeAds : public lmtest::AdsControllerTest {
protected:
    std::unique_ptr<lm::AdsDefaultController> MakeController() override {
        return std::make_unique<LettermazeAdsController>(platform);
    }
    LettermazeAdsController& Game() { return static_cast<LettermazeAdsController&>(*controller); }
    // The active remote values (remote configuration starts once per process).
    void Remote(const lmtest::FakeRemoteConfigService::Values& values) {
        if (!service) service = lmtest::StartGameRemote();
        for (const auto& [k, v] : values) service->active[k] = v;
    }
    // A later fetch that brings these values.
    void Fetch(const lmtest::FakeRemoteConfigService::Values& values) {
        Remote(values);
        Game().OnRemoteConfigFetched(true);
    }

    std::shared_ptr<lmtest::FakeRemoteConfigService> service;
};

TEST_F(LettermazeAds, RemotelyNamedPlacementsAreSwitchedOffAndStayOff) {
    struct Case {
        const char* off;
        std::vector<std::string> switchedOff;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"level_start,,main", {"level_start", "main"}},
        {",settings_close,", {"settings_close"}},
        {"win_screen", {"win_screen"}},
        {"nowhere", {}},
    };
    const std::vector<std::string> placements = {"level_start", "win_screen", "main", "settings_close"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off);
        controller = MakeController();
        Remote({{"ad_inter_placements_off", c.off}});
        Game().SetInterstitialPlacements();
        for (const auto& p : placements) {
            const bool off = std::find(c.switchedOff.begin(), c.switchedOff.end(), p) != c.switchedOff.end();
            EXPECT_EQ(Game().IsPlacementInterstitialActive(p), !off) << p;
        }
    }
    // A later fetch without the placement does not switch it on again.
    Remote({{"ad_inter_placements_off", "main"}});
    Game().SetInterstitialPlacements();
    Fetch({{"ad_inter_placements_off", ""}});
    EXPECT_FALSE(Game().IsPlacementInterstitialActive("main"));
}

TEST_F(LettermazeAds, AFetchCanSwitchTheBannerOffButNotOnAgain) {
    Remote({});
    Game().SetReadyToShowBanner(true);
    Start();
    controller->SetBannerActive(true);
    ASSERT_EQ(platform->Count("show_banner"), 1);
    ASSERT_TRUE(controller->IsBannerEnabled());

    Game().OnRemoteConfigFetched(false);
    EXPECT_TRUE(controller->IsBannerEnabled()) << "nothing without fetched values";

    Fetch({{"ads_on_banners", "0"}});
    EXPECT_FALSE(controller->IsBannerEnabled());
    EXPECT_EQ(platform->Count("hide_banner"), 1);
    Fetch({{"ads_on_banners", "1"}});
    EXPECT_FALSE(controller->IsBannerEnabled());
    EXPECT_EQ(platform->Count("show_banner"), 1);
}

TEST_F(LettermazeAds, TheSpecialDelayHoldsForItsDaysAfterTheInstall) {
    // Installed at midnight two days ago: three days of special delay end tonight.
    const lm::DateTime installed = lm::DateTime::Now().Date().AddDays(-2);
    Client::AppData::SetInstallDate(installed);
    Remote({{"days_of_special_inter_delay", "3"}, {"inter_delay", "60"}, {"inter_delay_special", "30"}});
    const double untilEnd = (installed.AddDays(3) - lm::DateTime::Now()).TotalSeconds();
    ASSERT_GT(untilEnd, 0.0);
    ASSERT_LT(untilEnd, 24 * 3600.0);
    EXPECT_EQ(LettermazeAdsController::DefaultInterstitialDelay(), 30);
    FrameDriver::AdvanceClock(untilEnd);
    EXPECT_EQ(LettermazeAdsController::DefaultInterstitialDelay(), 30) << "not later than the end yet";
    FrameDriver::AdvanceClock(1);
    EXPECT_EQ(LettermazeAdsController::DefaultInterstitialDelay(), 60);

    // The fetch handler applies it, with the reward delays.
    Fetch({{"time_reward_inter_delay", "45"}});
    EXPECT_EQ(controller->GetPlacementDelay("level_start"), 60);
}

TEST_F(LettermazeAds, NoAdsSwitchesInterstitialsAndTheBannerOffAndTellsItsOwnEvent) {
    Remote({});
    std::vector<bool> told;
    engine::Connection c = Game().OnBannerEnableChange().Connect([&](bool on) { told.push_back(on); });
    Game().SetReadyToShowBanner(true);
    Start();
    controller->SetBannerActive(true);
    told.clear();

    Game().OnAdsChanged(false);
    EXPECT_FALSE(controller->IsInterEnabled());
    EXPECT_FALSE(controller->IsBannerEnabled());
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(platform->Count("hide_banner"), 1);
    EXPECT_EQ(ShowAndClose("level_start"), std::vector<bool>{false});

    // The game's banner switch off: ads come back, the banner does not.
    Game().SetEnableBanner(false);
    Game().OnAdsChanged(true);
    EXPECT_TRUE(controller->IsInterEnabled());
    EXPECT_FALSE(controller->IsBannerEnabled());
    EXPECT_EQ(platform->Count("show_banner"), 1);

    // Nothing changed and the banner agrees: no event.
    Game().SetEnableBanner(true);
    Game().OnAdsChanged(false);
    told.clear();
    Game().OnAdsChanged(false);
    EXPECT_TRUE(told.empty());
}

}  // namespace
