// Every operation of the event catalogue against its event name, its
// parameters in order (with their kinds), the services it reaches and its
// defaults. Each row runs in its own process with the game's hook and mask.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "monetisation/store/KolbrinProduct.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"

namespace {
using lm::AnalyticPlatforms;
using lm::AnalyticsManager;
using lm::AnalyticsValue;
using P = lm::AnalyticsParams;
using AM = lm::AnalyticsManager;

// The order inside these lists matters: the test compares them with the services in the order they
// recorded the event, Firebase before Adjust.
const std::vector<std::string> kFirebase = {"Firebase"};
const std::vector<std::string> kFirebaseAdjust = {"Firebase", "Adjust"};

// One expected event. The members are filled by position, so a row that turns the defaults off has
// to spell out the platforms first, as in "kFirebase, false".
struct Expect {
    std::string name;
    // Parameters in the order they are sent. With defaults off this is the complete list, so such
    // rows write "session_id" or "level" themselves.
    P own;
    std::vector<std::string> platforms = kFirebase;
    // When set, WithDefaults appends the five shared parameters to the event's own.
    bool defaults = true;
};

// One catalogue call together with the player state it runs in. The usual state is level 7 with 6
// classic levels completed, which stays clear of the extra events that rows at levels 1, 2 and 30
// expect. The trailing arguments are positional, so a row that needs only a once key still writes
// 7, 6, 0 before it.
struct Row {
    Row(std::string label_, std::function<void()> call_, std::vector<Expect> events_, std::int32_t level_ = 7,
        std::int32_t classicEnded_ = 6, std::int32_t paying_ = 0, std::string onceKey_ = {})
        : label(std::move(label_)), call(std::move(call_)), events(std::move(events_)), level(level_),
          classicEnded(classicEnded_), paying(paying_), onceKey(std::move(onceKey_)) {}

    std::string label;
    // Run a second time for once-only rows, so it must build its arguments afresh and not use up
    // anything it captured.
    std::function<void()> call;
    // In sending order. Names must be unique within a row, because the test matches journal
    // entries to an expected event by name alone.
    std::vector<Expect> events;
    std::int32_t level;         // the player's level (completed levels + 1)
    std::int32_t classicEnded;  // completed classic levels
    std::int32_t paying;        // "is_paying_user" expected in the defaults
    std::string onceKey;        // a once-only event: the second call sends nothing
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Row. Without it a failing row would be printed as raw bytes instead of its label.
void PrintTo(const Row& row, std::ostream* os) { *os << row.label; }

// Builds the full list an event should arrive with: its own parameters first, then the defaults.
// For shop_show that means "placement" followed by the five below, six in all, and an event with
// no parameters of its own still carries five.
P WithDefaults(const Expect& e, const Row& row) {
    P p = e.own;
    if (!e.defaults) return p;
    p.TryAdd("session_id", std::string("s-1"));
    p.TryAdd("is_paying_user", row.paying);
    // These constants repeat what SetUp's getters return, 250 coins and session "s-1", so both
    // places must change together. The int32 type is explicit because the kind of a value is
    // compared too.
    p.TryAdd("count_coins", std::int32_t{250});
    p.TryAdd("level", row.level);
    // Follows from the two pet getters in SetUp, which return true and then false.
    p.TryAdd("puppy_status", std::string("happy"));
    return p;
}

// Starts the manager anew for each row, with recorders in place of the real services. The manager,
// the client and the preferences are process-wide, so a second row in the same process would meet
// the state left by the first, above all the once-only marks.
class Catalogue : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        const Row& row = GetParam();
        // Facebook is recorded and enabled as well, although no row expects it. That lets the test
        // show that the catalogue leaves it out, which would prove nothing if the service were
        // switched off.
        journal = lmtest::InstallRecorders({AnalyticPlatforms::Firebase, AnalyticPlatforms::Adjust,
                                            AnalyticPlatforms::Facebook});
        lm::AnalyticsClient::Register();
        lm::AnalyticsClient::SetSessionIdGetter([] { return std::string("s-1"); });
        lm::AnalyticsClient::SetStoredCoinsGetter([] { return 250; });
        // The getters are kept after SetUp returns, so the row's numbers are copied into them
        // rather than held by reference to a local.
        lm::AnalyticsClient::SetPlayerLevelGetter([level = row.level] { return level; });
        lm::AnalyticsClient::SetClassicGamesEndedGetter([ended = row.classicEnded] { return ended; });
        lm::AnalyticsClient::SetPetStateGetters([] { return true; }, [] { return false; });
        AM::PreInitialize(AnalyticPlatforms::Firebase | AnalyticPlatforms::Adjust | AnalyticPlatforms::Facebook,
                          AnalyticPlatforms::Firebase);
        AM::Initialize();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no row is compared
        // against a manager that never started.
        ASSERT_TRUE(AM::IsInited());
    }
    std::shared_ptr<lmtest::Journal> journal;
};

// Checks from two sides. The list of Firebase names catches missing, extra or reordered events,
// then each expected event is matched with its journal entries for services and parameters. For
// game_win_level_30 the first list is game_win, onboarding_game_30_end and cpe_n_all, and
// cpe_n_all alone must also reach Adjust.
TEST_P(Catalogue, SendsItsEventsWithTheirParametersMaskAndDefaults) {
    const Row& row = GetParam();
    row.call();

    // The same events in the same order, each on exactly its services.
    std::vector<std::string> expectedFirebase;
    for (const auto& e : row.events)
        for (const auto& p : e.platforms)
            if (p == "Firebase") expectedFirebase.push_back(e.name);
    EXPECT_EQ(journal->EventNames("Firebase"), expectedFirebase);

    for (const auto& e : row.events) {
        // Collects each service that recorded this name, in journal order. A missing service, an
        // extra one or a double send all make the list differ from the expected one.
        std::vector<std::string> reached;
        for (const auto& c : journal->Events()) {
            if (c.name != e.name) continue;
            reached.push_back(c.platform);
            // Each copy is compared, so an event that goes to two services must carry the same
            // parameters and defaults on both.
            EXPECT_EQ(c.params, WithDefaults(e, row)) << e.name << " on " << c.platform;
        }
        EXPECT_EQ(reached, e.platforms) << e.name;
    }
    EXPECT_TRUE(journal->EventNames("Facebook").empty());

    if (!row.onceKey.empty()) {
        // The event name doubles as the preference key: the first send stores 1 under it, and the
        // default of 0 stands for never sent.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(row.onceKey, 0), 1);
        // Only entries past this mark belong to the second call. Other events may come again:
        // repeating GameWin at level 2 may log game_win once more, but not onboarding_game_2_end.
        const auto before = journal->calls.size();
        row.call();
        for (std::size_t i = before; i < journal->calls.size(); ++i)
            EXPECT_NE(journal->calls[i].name, row.onceKey) << "sent twice";
    }
}

// At 2.99 the price lies well above the 0.004 threshold, so the purchase row expects a
// revenue_threshold event carrying the full price as its value.
lm::KolbrinProduct MediumPack() {
    return lm::KolbrinProduct(lm::KolbrinBuilderProduct(
        "coins_medium_pack", lm::KolbrinProductType::Consumable,
        {{lm::KolbrinIdsType::GooglePlay, "com.kolbrin.brevondel.medium_coins"}}, 2.99f));
}

// Some rows rest on a rule rather than on plain copying. In a word list each word is followed by "
// / ", the last included, so CAT and DOG give "CAT / DOG / ". Flags such as lvl_with_bone are sent
// as 1 or 0, yet ads_permissions stays a bool. A missing push key is kept as a null value at this
// level, and it is the Firebase adapter that later drops it.
std::vector<Row> Rows() {
    using S = std::string;
    // The level a row passes as text is separate from the player's level: game_win_level_3 sends
    // "12" while the getters report level 3 with 2 completed. The purchase_recovery row expects
    // is_paying_user to be 1 although SetUp never sets it, so SendRestore must mark the player as
    // paying before the defaults are gathered. The two ads rows end in level 7 because that is the
    // row's default level, and they need changing along with it.
    std::vector<Row> rows = {
        // Level play.
        {"game_start", [] { AM::GameStart("12", {"CAT", "DOG"}, 3, true); },
         {{"game_start", P{{"level_id", "12"}, {"words_list", "CAT / DOG / "}, {"bones_count", 3},
                           {"lvl_with_bone", 1}}}}},
        {"game_start_first_level", [] { AM::GameStart("1", {"OWL"}, 0, false); },
         {{"game_start", P{{"level_id", "1"}, {"words_list", "OWL / "}, {"bones_count", 0}, {"lvl_with_bone", 0}}},
          {"onboarding_game_1_start", P{}}},
         1, 0, 0, "onboarding_game_1_start"},
        {"game_continue", [] { AM::GameContinue("12", 2, {"CAT"}, 1, 2, false); },
         {{"game_continue", P{{"level_id", "12"}, {"bones_count", 2}, {"words_list", "CAT / "},
                              {"hint_lamp_used", 1}, {"rotate_used", 2}, {"lvl_with_bone", 0}}}}},
        {"game_word_end", [] { AM::GameWordEnd("12", 2, "CAT", true, 5, true); },
         {{"game_word_end", P{{"level_id", "12"}, {"bones_count", 2}, {"word", "CAT"}, {"bone", 1},
                              {"style", "5"}, {"lvl_with_bone", 1}}}}},
        {"hint_show", [] { AM::HintShow("12", "DOG"); }, {{"hint_show", P{{"level_id", "12"}, {"word", "DOG"}}}}},
        {"game_hint_spend", [] { AM::HintSpend("12", 2, "hint_skip", "", false); },
         {{"game_hint_spend", P{{"level_id", "12"}, {"bones_count", 2}, {"hint_type", "hint_skip"}, {"word", ""},
                                {"lvl_with_bone", 0}}}}},
        {"game_win_level_3", [] { AM::GameWin("12", 4, 95, 1, false, 0, true, true); },
         {{"game_win", P{{"level_id", "12"}, {"bones_count", 4}, {"time", 95}, {"hint_lamp_used", 1},
                         {"hint_skip_used", 0}, {"rotate_used", 0}, {"present", 1}, {"lvl_with_bone", 1}}}},
         3, 2},
        {"game_win_level_2", [] { AM::GameWin("2", 0, 40, 0, true, 1, false, false); },
         {{"game_win", P{{"level_id", "2"}, {"bones_count", 0}, {"time", 40}, {"hint_lamp_used", 0},
                         {"hint_skip_used", 1}, {"rotate_used", 1}, {"present", 0}, {"lvl_with_bone", 0}}},
          {"onboarding_game_2_end", P{}, kFirebaseAdjust}},
         2, 1, 0, "onboarding_game_2_end"},
        {"game_win_level_1", [] { AM::GameWin("1", 0, 30, 0, false, 0, false, false); },
         {{"game_win", P{{"level_id", "1"}, {"bones_count", 0}, {"time", 30}, {"hint_lamp_used", 0},
                         {"hint_skip_used", 0}, {"rotate_used", 0}, {"present", 0}, {"lvl_with_bone", 0}}},
          {"onboarding_game_1_end", P{}}},
         1, 0, 0, "onboarding_game_1_end"},
        {"game_win_level_30", [] { AM::GameWin("30", 1, 60, 0, false, 0, true, false); },
         {{"game_win", P{{"level_id", "30"}, {"bones_count", 1}, {"time", 60}, {"hint_lamp_used", 0},
                         {"hint_skip_used", 0}, {"rotate_used", 0}, {"present", 1}, {"lvl_with_bone", 0}}},
          {"onboarding_game_30_end", P{}},
          {"cpe_n_all", P{{"triggering_level", 30}}, kFirebaseAdjust}},
         30, 29, 0, "cpe_n_all"},
        {"ss_value_spend",
         [] {
             // Built inside the lambda, so each call starts from a fresh sink. The constructor
             // takes only the resource and the product; currency and amount are set afterwards.
             lm::BuyProductSink sink("coins", "hint_lamp");
             sink.Currency = "unit";
             // A sink amount is written as a floating number, so 10 appears as 10.0 in the JSON
             // text. A source amount is an integer and appears as 25 or 0.
             sink.Amount = 10;
             // An empty source is not left out: it is sent as a full object with empty strings and
             // an amount of 0. The ss_value_get row checks the same for an empty sink.
             AM::SsValueSpend("12", 2, true, sink, lm::BuyProductSource());
         },
         {{"ss_value_spend",
           P{{"level_id", "12"}, {"bones_count", 2}, {"lvl_with_bone", 1},
             {"sink", R"({"ResourceType":"coins","ProductId":"hint_lamp","Currency":"unit","Amount":10.0})"},
             {"source", R"({"ResourceType":"","ProductId":"","Currency":"","Amount":0})"}}}}},
        {"ss_value_get",
         [] { AM::SsValueGet(lm::BuyProductSink(), lm::BuyProductSource("coins", "level_completed", "unit", 25)); },
         {{"ss_value_get",
           P{{"sink", R"({"ResourceType":"","ProductId":"","Currency":"","Amount":0.0})"},
             {"source", R"({"ResourceType":"coins","ProductId":"level_completed","Currency":"unit","Amount":25})"}}}}},

        // Windows and pop-ups.
        {"free_coins_popup_show", [] { AM::FreeCoinsPopupShow(); }, {{"free_coins_popup_show", P{}}}},
        {"free_coins_popup_action", [] { AM::FreeCoinsAction("get"); },
         {{"free_coins_popup_action", P{{"action", "get"}}}}},
        {"out_of_coins_popup_show", [] { AM::OutOfCoinsPopupShow(); }, {{"out_of_coins_popup_show", P{}}}},
        {"out_of_coins_popup_action", [] { AM::OutOfCoinsPopupAction("ads"); },
         {{"out_of_coins_popup_action", P{{"action", "ads"}}}}},
        {"special_gift_popup_show", [] { AM::SpecialGiftPopupShow(); }, {{"special_gift_popup_show", P{}}}},
        {"special_gift_popup_action", [] { AM::SpecialGiftAction("gift"); },
         {{"special_gift_popup_action", P{{"action", "gift"}}}}},
        {"bonus_gift_popup_show", [] { AM::BonusGiftShow(); }, {{"bonus_gift_popup_show", P{}}}},
        {"bonus_gift_popup_action", [] { AM::BonusGiftAction("no_gift_close"); },
         {{"bonus_gift_popup_action", P{{"action", "no_gift_close"}}}}},
        {"shop_show", [] { AM::ShopShow("main_icon"); }, {{"shop_show", P{{"placement", "main_icon"}}}}},
        {"shop_action", [] { AM::ShopAction("main_icon", "coins", 350); },
         {{"shop_action", P{{"placement", "main_icon"}, {"action", "coins"}, {"amount", 350}}}}},
        {"no_connection_show", [] { AM::NoConnectionShow(); }, {{"no_connection_show", P{}}}},
        {"no_connection_action", [] { AM::NoConnectionAction("try_again"); },
         {{"no_connection_action", P{{"action", "try_again"}}}}},
        {"bone_tutorial_show", [] { AM::BoneTutorialShow(); }, {{"bone_tutorial_show", P{}}}},
        {"puppy_fed_popup_show", [] { AM::PuppyFedShow(); }, {{"puppy_fed_popup_show", P{}}}},
        {"puppy_happy_popup_show", [] { AM::PuppyHappyShow(); }, {{"puppy_happy_popup_show", P{}}}},
        {"puppy_fed_popup_action", [] { AM::PuppyFedAction("skip"); },
         {{"puppy_fed_popup_action", P{{"action", "skip"}}}}},
        {"brushes_show", [] { AM::BrushesShow(); }, {{"brushes_show", P{}}}},
        {"brushes_action", [] { AM::BrushesAction("brush_3"); }, {{"brushes_action", P{{"style", "brush_3"}}}}},
        {"skip_lvl_popup_show", [] { AM::SkipLevelPopupShow(); }, {{"skip_lvl_popup_show", P{}}}},
        {"skip_lvl_popup_action", [] { AM::SkipLevelPopupAction("yes"); },
         {{"skip_lvl_popup_action", P{{"action", "yes"}}}}},
        {"more_apps_action", [] { AM::MoreAppsAction("settings"); },
         {{"more_apps_action", P{{"placement", "settings"}}}}},

        // Tutorial.
        {"tutorial_start", [] { AM::TutorialStart(true); }, {{"tutorial_start", P{}}}},
        {"onboarding_tutorial_start", [] { AM::TutorialStart(false); }, {{"onboarding_tutorial_start", P{}}}, 7, 6,
         0, "onboarding_tutorial_start"},
        {"tutorial_step", [] { AM::TutorialStep(true, 2); }, {{"tutorial_step2_end", P{}}}},
        {"onboarding_tutorial_step", [] { AM::TutorialStep(false, 4); }, {{"onboarding_tutorial_step4_end", P{}}}, 7,
         6, 0, "onboarding_tutorial_step4_end"},
        {"tutorial_skip", [] { AM::TutorialSkip(true); }, {{"tutorial_skip", P{}}}},
        {"onboarding_tutorial_skip", [] { AM::TutorialSkip(false); }, {{"onboarding_tutorial_skip", P{}}}, 7, 6, 0,
         "onboarding_tutorial_skip"},
        {"tutorial_end", [] { AM::TutorialEnd(true); }, {{"tutorial_end", P{}}}},
        {"onboarding_tutorial_end", [] { AM::TutorialEnd(false); }, {{"onboarding_tutorial_end", P{}}}, 7, 6, 0,
         "onboarding_tutorial_end"},
        {"tutorial_hint_show", [] { AM::TutorialHintShow(); }, {{"tutorial_hint_show", P{}}}},
        {"tutorial_brush_show", [] { AM::TutorialBrushShow(); }, {{"tutorial_brush_show", P{}}}},

        // Start-up, notifications and data.
        {"splash_show", [] { AM::LogShowSplash(); },
         {{"splash_show", P{{"session_id", "s-1"}}, kFirebase, false}}, 7, 6, 0, "splash_show"},
        {"splash_hide", [] { AM::LogHideSplash(); },
         {{"splash_hide", P{{"session_id", "s-1"}}, kFirebase, false}}, 7, 6, 0, "splash_hide"},
        {"push_action", [] { AM::SendNotificationPermissionAction("ok"); }, {{"push_action", P{{"action", "ok"}}}}},
        {"push_open", [] { AM::NotificationOpen(std::nullopt, S("1700000000")); },
         {{"push_open", P{{"key", AnalyticsValue()}, {"notification_time", "1700000000"}}}}},
        {"ab_test", [] { AM::SendABTest("onboarding", "b"); },
         {{"ab_test", P{{"test_name", "onboarding"}, {"group_name", "b"}}}}},
        {"user_data_erase", [] { AM::SendResetProgress(); }, {{"user_data_erase", P{}}}},

        // Consent.
        {"consent_show", [] { AM::ConsentShow(); }, {{"consent_show", P{{"session_id", "s-1"}}, kFirebase, false}}},
        {"consent_status", [] { AM::ConsentStatus("obtained"); },
         {{"consent_status", P{{"session_id", "s-1"}, {"status", "obtained"}}, kFirebase, false}}},
        {"consent_action", [] { AM::ConsentAction(true, 3); },
         {{"consent_action", P{{"session_id", "s-1"}, {"ads_permissions", true}, {"all_permissions", 3}}, kFirebase,
           false}}},

        // Ads: the ads getters ("level") follow the event's own parameters.
        {"ads_interstitial_potential", [] { AM::SendInterstitialPotential("level_start", lm::AdState::no_internet); },
         {{"ads_interstitial_potential",
           P{{"session_id", "s-1"}, {"placement", "level_start"}, {"type", "no_internet"}, {"level", 7}}, kFirebase,
           false}}},
        {"ads_rewarded_potential", [] { AM::SendRewardedPotential("double_present", lm::AdState::success); },
         {{"ads_rewarded_potential",
           P{{"session_id", "s-1"}, {"placement", "double_present"}, {"type", "success"}, {"level", 7}}, kFirebase,
           false}}},

        // Purchases.
        {"purchase", [] { AM::SendPurchase(MediumPack()); },
         {{"revenue_threshold", P{{"value", 2.99f}, {"currency", "USD"}, {"threshold", 0.004f}}, kFirebase, false}}},
        {"purchase_recovery", [] { AM::SendRestore(); }, {{"purchase_recovery", P{}, kFirebaseAdjust}}, 7, 6, 1},

        // Operations nothing in the game calls.
        {"gdpr_overall_status", [] { AM::GdprOverallStatus(false, true, true); },
         {{"gdpr_overall_status", P{{"gdpr_show", 0}, {"gdpr_action", "null"}, {"att_action", "accept"}}}}, 7, 6, 0,
         "gdpr_overall_status"},
        {"terms_and_privacy_show", [] { AM::TermsAndPrivacyShow(); },
         {{"terms_and_privacy_show", P{{"session_id", "s-1"}}, kFirebase, false}}},
        {"terms_and_privacy_action", [] { AM::TermsAndPrivacyAction("accept"); },
         {{"terms_and_privacy_action", P{{"session_id", "s-1"}, {"action", "accept"}}, kFirebase, false}}},
        {"att_action_granted", [] { AM::IDFAAction(true); },
         {{"att_action", P{{"session_id", "s-1"}, {"action", "accepted"}}, kFirebase, false},
          {"att_allow", P{{"session_id", "s-1"}}, kFirebase, false}}},
        {"att_action_rejected", [] { AM::IDFAAction(false); },
         {{"att_action", P{{"session_id", "s-1"}, {"action", "rejected"}}, kFirebase, false}}},
    };
    return rows;
}

// The label becomes the last part of the test name, so it has to be unique and made of letters,
// digits and underscores only. Operations with several cases therefore carry a suffix, such as
// game_win_level_1 and game_win_level_30.
INSTANTIATE_TEST_SUITE_P(Events, Catalogue, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.label; });

}  // namespace
