// What reaches Firebase Analytics stays within its public naming limits: event
// and parameter names of 1 to 40 characters that start with a letter and hold
// only letters, digits and underscores, no reserved prefix or event name, at
// most 25 parameters, and text values of at most 100 characters. Every
// catalogue operation is called, with long texts where an event takes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/backend/AnalyticsServices.h"
#include "services/analytics/AnalyticsTools.h"
#include "support/TestEnv.h"

namespace {
using lm::AnalyticPlatforms;
using AM = lm::AnalyticsManager;

// Calls the manager's operations one after another against a fake Firebase service, then checks
// each call the service recorded. Names and values are therefore checked as they are handed over,
// after long texts have been split. ValidName covers form and prefixes, while the test adds the
// reserved names, the number of parameters and the text length. The hooks have to be set before
// the operations, and a frame has to run before the check, because impressions wait in the
// main-thread queue.
bool ValidName(const std::string& name) {
    // One letter and up to 39 more characters make the limit of 40. It is static so that the
    // pattern is compiled once, not for each name.
    static const std::regex pattern("[A-Za-z][A-Za-z0-9_]{0,39}");
    if (!std::regex_match(name, pattern)) return false;
    // rfind from position 0 tests only the start of the name. The underscore is part of the
    // prefix, so "game_start" passes although it begins with "ga".
    for (const char* prefix : {"firebase_", "google_", "ga_"})
        if (name.rfind(prefix, 0) == 0) return false;
    return true;
}

// Event names Firebase keeps for itself.
const std::set<std::string> kReservedEvents = {
    "ad_activeview", "ad_click", "ad_exposure", "ad_query", "ad_reward", "adunit_exposure", "app_background",
    "app_clear_data", "app_exception", "app_remove", "app_store_refund", "app_store_subscription_cancel",
    "app_store_subscription_convert", "app_store_subscription_renew", "app_update", "app_upgrade",
    "dynamic_link_app_open", "dynamic_link_app_update", "dynamic_link_first_open", "error", "first_open",
    "first_visit", "in_app_purchase", "notification_dismiss", "notification_foreground", "notification_open",
    "notification_receive", "os_update", "session_start", "session_start_with_rollout", "user_engagement"};

// Operations are listed by hand, so a new one is checked only after it is added here.
TEST(AnalyticsNaming, EveryEventWithinTheLimitsOfFirebaseAnalytics) {
    auto firebase = std::make_shared<lmtest::FakeFirebaseAnalytics>();
    firebase->fullReady = true;
    lm::AnalyticsServices::RegisterFirebase(firebase);
    lm::AnalyticsClient::Register();
    // 36 characters is below the split length of 95, so session_id stays a single parameter.
    lm::AnalyticsClient::SetSessionIdGetter([] { return std::string(36, 's'); });
    // Level 30 equals the local default of CpeNAll, so the one GameWin below also brings out
    // cpe_n_all and onboarding_game_30_end.
    lm::AnalyticsClient::SetPlayerLevelGetter([] { return 30; });
    lm::AnalyticsClient::SetPetStateGetters([] { return true; }, [] { return true; });
    AM::PreInitialize(AnalyticPlatforms::Firebase, AnalyticPlatforms::Firebase);
    AM::Initialize();

    std::vector<std::string> words;
    // Thirty words of 15 or 16 characters, 470 in all, far more than one value may hold. The first
    // letter takes two bytes, so counts of bytes and characters differ.
    for (int i = 0; i < 30; ++i) words.push_back("ÜBERLANGESWORT" + std::to_string(i));
    // Split at 95 characters, this text makes four parameters, and each piece counts towards the
    // limit of 25.
    const std::string longText(300, 'w');
    lm::BuyProductSink sink("coins", "hint_lamp");
    sink.Currency = "unit";
    sink.Amount = 25;
    const lm::BuyProductSource source("coins", "not_enough_coins_reward", "unit", 150);

    AM::GameStart("1", words, 3, true);
    AM::GameContinue("1", 3, words, 2, 1, true);
    AM::GameWordEnd("1", 3, longText, true, 7, true);
    AM::HintShow("1", longText);
    AM::HintSpend("1", 3, "hint_lamp", longText, true);
    AM::GameWin("1", 3, 100, 1, true, 1, true, true);
    AM::SsValueSpend("1", 3, true, sink, source);
    AM::SsValueGet(sink, source);
    AM::FreeCoinsPopupShow();
    AM::FreeCoinsAction("collect");
    AM::OutOfCoinsPopupShow();
    AM::OutOfCoinsPopupAction("buy");
    AM::SpecialGiftPopupShow();
    AM::SpecialGiftAction("no");
    AM::BonusGiftShow();
    AM::BonusGiftAction("get");
    AM::ShopShow(longText);
    AM::ShopAction(longText, "no_ads", 1);
    AM::NoConnectionShow();
    AM::NoConnectionAction("close");
    AM::BoneTutorialShow();
    AM::PuppyFedShow();
    AM::PuppyHappyShow();
    AM::PuppyFedAction("close");
    AM::BrushesShow();
    AM::BrushesAction("brush_7");
    AM::SkipLevelPopupShow();
    AM::SkipLevelPopupAction("close");
    AM::MoreAppsAction("settings");
    // The step number becomes part of an event name, as in onboarding_tutorial_step4_end, so each
    // step is run for both origins.
    for (bool fromSettings : {true, false}) {
        AM::TutorialStart(fromSettings);
        for (int step = 1; step <= 4; ++step) AM::TutorialStep(fromSettings, step);
        AM::TutorialSkip(fromSettings);
        AM::TutorialEnd(fromSettings);
    }
    AM::TutorialHintShow();
    AM::TutorialBrushShow();
    AM::LogShowSplash();
    AM::LogHideSplash();
    AM::SendNotificationPermissionAction("cancel");
    AM::NotificationOpen(std::string("notification_bonus_gift"), longText);
    AM::SendABTest(longText, longText);
    AM::SendResetProgress();
    AM::ConsentShow();
    AM::ConsentStatus("obtained");
    AM::ConsentAction(false, 2);
    AM::SendInterstitialPotential(longText, lm::AdState::not_loaded);
    AM::SendRewardedPotential(longText, lm::AdState::success);
    AM::GdprOverallStatus(true, false, false);
    AM::TermsAndPrivacyShow();
    AM::TermsAndPrivacyAction("accept");
    AM::IDFAAction(true);
    // Below the 0.002 of a single impression, so the threshold events are sent and their names are
    // checked too.
    AM::SetRevenueThresholdGetter([] { return 0.001f; });
    AM::SendPurchase(lm::KolbrinProduct());
    AM::SendRestore();
    for (int i = 0; i < 2; ++i) {
        auto ad = std::make_shared<lm::AdInfo>();
        ad->SetPlatform("Crosspromo");
        ad->SetNetworkName("Crosspromo");
        ad->SetAdFormat("Rewarded");
        // Together with the placement, this record carries three texts of 300 characters, which
        // would make 12 parameters if each is split in four.
        ad->SetCreativeIdentifier(longText);
        ad->SetAbTestName(longText);
        ad->SetRevenue(0.002);
        ad->AddCustomAnalyticsParameters(lm::AnalyticsParams{{"revenue_crosspromo", 1.5}});
        AM::SendRewardedImpressionTracked(ad, longText);
        AM::SendInterstitialImpressionTracked(ad, longText);
        AM::SendBannerImpressionTracked(ad);
    }
    // Runs the queued impressions; without this frame their events would be missing from the calls
    // checked below.
    lmtest::RunFrames(1);

    std::set<std::string> names;
    for (const auto& call : firebase->calls) {
        // The checks below read the call as an event, so a call of another kind ends the test.
        ASSERT_EQ(call.op, "event");
        names.insert(call.name);
        EXPECT_TRUE(ValidName(call.name)) << call.name;
        EXPECT_EQ(kReservedEvents.count(call.name), 0u) << call.name;
        EXPECT_LE(call.parameters.size(), 25u) << call.name;
        for (const auto& p : call.parameters) {
            EXPECT_TRUE(ValidName(p.name)) << call.name << "." << p.name;
            if (const auto* text = std::get_if<std::string>(&p.value)) {
                // Length counts characters, not bytes: a piece of 95 two-byte letters takes 190
                // bytes and is still within the limit.
                EXPECT_LE(lm::AnalyticsTools::Length(*text), 100u) << call.name << "." << p.name;
            }
        }
    }
    // The loop above would also pass if nothing had arrived. These names, taken from different
    // groups of operations, show that the calls got through; as names is a set, a count of 1 means
    // present, not sent once.
    for (const char* expected : {"game_start", "onboarding_tutorial_step4_end", "consent_action",
                                 "ads_rewarded_potential", "att_allow", "purchase_recovery", "ads_rewarded_impression",
                                 "ad_impression", "ads_revenue_threshold", "onboarding_game_30_end", "cpe_n_all"}) {
        EXPECT_EQ(names.count(expected), 1u) << expected << " did not reach Firebase";
    }
}

}  // namespace
