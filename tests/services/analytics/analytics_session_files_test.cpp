// A short scripted session through the hub and the real adapters leaves
// readable JSON-lines files of what each service would have received, readable
// by the user only, with no purchase token in clear.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "engine/sdk/AdjustStandIn.h"
#include "engine/sdk/EngineAnalyticsStandIn.h"
#include "engine/sdk/FacebookStandIn.h"
#include "engine/sdk/StandInLog.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/backend/AnalyticsServices.h"
#include "support/TestEnv.h"

namespace {
using lm::AnalyticPlatforms;
using AM = lm::AnalyticsManager;
using engine::sdk::OrderedJson;
using engine::sdk::StandInLog;

// Answers with constants, so what is recorded for the purchase does not depend on any earlier
// visit to a store.
struct Records : lm::IStorePurchaseRecords {
    std::string GetLastPlacement() const override { return "not_enough_coins_popup"; }
    lm::BuyProductSink GetLastSink() const override { return lm::BuyProductSink("coins", "coins_small_pack"); }
    std::vector<lm::BuyProductSource> GetLastSources() const override {
        return {lm::BuyProductSource("coins", "coins_small_pack", "unit", 100)};
    }
};

// Gives one text per record, in file order. With a name key, a record that has it becomes
// "op:value", such as "event:v9rk1s", and one without it stays a bare "start". A record without
// "op" gives an empty text instead of being skipped.
std::vector<std::string> Ops(std::string_view file, const std::string& nameKey = "") {
    std::vector<std::string> out;
    for (const auto& r : StandInLog::Read(file)) {
        std::string op = r.value("op", "");
        if (!nameKey.empty() && r.contains(nameKey)) op += ":" + r[nameKey].get<std::string>();
        out.push_back(op);
    }
    return out;
}

// Returns only the permission bits, with the file type masked off. A path that cannot be read
// gives 0, which matches neither 0700 nor 0600, so a missing file fails the check.
mode_t Mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

TEST(AnalyticsSessionFiles, AScriptedSessionLeavesReadableJsonLinesFiles) {
    auto firebase = std::make_shared<lmtest::FakeFirebaseAnalytics>();
    auto messaging = std::make_shared<lmtest::FakeFirebaseMessaging>();
    messaging->token = "fcm-device-token";
    lm::AnalyticsServices::RegisterFirebase(firebase, messaging);
    lm::AnalyticsServices::RegisterStoreRecords(std::make_shared<Records>());
    lm::AnalyticsClient::Register();
    // The getters capture this by reference, so one assignment moves both the player level and the
    // count of ended games. While it is 1 the level is 2, the level played below.
    int completed = 1;
    lm::AnalyticsClient::SetSessionIdGetter([] { return std::string("session-1"); });
    lm::AnalyticsClient::SetPlayerLevelGetter([&completed] { return completed + 1; });
    lm::AnalyticsClient::SetClassicGamesEndedGetter([&completed] { return completed; });
    lm::AnalyticsClient::SetStoredCoinsGetter([] { return 120; });

    // Every service receives the ordinary events here, so each file shows them.
    const auto all = AnalyticPlatforms::Firebase | AnalyticPlatforms::Adjust | AnalyticPlatforms::Facebook |
                     AnalyticPlatforms::Engine;
    // The second set leaves out Adjust. Its file is therefore expected to hold only its own few
    // records, while Facebook and the engine's analytics hold the whole list of events.
    AM::PreInitialize(all, AnalyticPlatforms::Firebase | AnalyticPlatforms::Facebook | AnalyticPlatforms::Engine);
    AM::Initialize();
    ASSERT_TRUE(AM::IsInited());
    AM::LogShowSplash();  // before Facebook has finished starting: held by its adapter
    lmtest::RunFrames(2);
    // Firebase becomes ready only after the splash event was logged, and the count at the end
    // still includes that event.
    firebase->MakeFullReady();

    AM::GameStart("2", {"CAT", "DOG"}, 0, false);
    AM::GameWordEnd("2", 0, "CAT", false, 1, false);
    AM::GameWin("2", 0, 42, 0, false, 0, true, false);  // level 2: its onboarding end reaches Adjust
    // Raised only after the win has been sent. From here the level getter answers 3 and the
    // ended-games getter 2.
    completed = 2;

    // One impression shows up as "ad_revenue" in the Adjust file and as two additional events at
    // Firebase, but not in the ordinary list of the other two services.
    auto ad = std::make_shared<lm::AdInfo>();
    ad->SetPlatform("Admob");
    ad->SetNetworkName("AdMob Network");
    ad->SetADUnitIdentifier("ca-app-pub-unit");
    ad->SetAdFormat("Interstitial");
    ad->SetRevenue(0.0031);
    ad->SetCurrency("USD");
    AM::SendInterstitialImpressionTracked(ad, "win_screen");
    lmtest::RunFrames(1);

    lm::KolbrinProduct pack(lm::KolbrinBuilderProduct("coins_small_pack", lm::KolbrinProductType::Consumable,
                                                      {{lm::KolbrinIdsType::GooglePlay, "small"}}, 0.99f));
    // A text that occurs nowhere else in the session, so any hit in a log file below can only come
    // from the purchase.
    pack.PurchaseToken = "purchase-token-do-not-write";
    pack.TransactionId = "GPA.0001";
    AM::SendPurchase(pack);
    AM::SendRestore();
    AM::SendResetProgress();
    AM::FogetMe();

    // The attribution service.
    EXPECT_EQ(Ops(engine::sdk::adjust::kLogFile, "token"),
              (std::vector<std::string>{"start", "attribution",
                                        "push_token:" + engine::sdk::HashForLog("fcm-device-token"), "event:v9rk1s", "ad_revenue", "event:z6wp3n", "event:x1hg5a",
                                        "gdpr_forget_me"}));
    // The social network and the engine's analytics get every ordinary event.
    const std::vector<std::string> events = {"splash_show",       "game_start",        "game_word_end",
                                             "game_win",          "onboarding_game_2_end", "revenue_threshold",
                                             "purchase_recovery", "user_data_erase"};
    // The Facebook file also holds records that are not events, such as "init", so only the
    // "app_event" ones are compared with the list.
    std::vector<std::string> facebook;
    for (const auto& r : StandInLog::Read(engine::sdk::facebook::kLogFile))
        if (r.value("op", "") == "app_event") facebook.push_back(r["name"]);
    EXPECT_EQ(facebook, events);
    // The start must be the first record even though the splash event was logged before Facebook
    // had finished starting.
    EXPECT_EQ(Ops(engine::sdk::facebook::kLogFile).front(), "init");
    // Unlike for Facebook, no record is filtered out here, so anything other than the listed
    // events in this file fails the comparison.
    std::vector<std::string> engineEvents;
    for (const auto& r : StandInLog::Read(engine::sdk::engine_analytics::kLogFile)) engineEvents.push_back(r["name"]);
    EXPECT_EQ(engineEvents, events);
    // Eight ordinary events and two for the impression make 10.
    EXPECT_EQ(firebase->EventNames().size(), events.size() + 2) << "and the two impression events";

    // Every line is one JSON object with its time; files and folder are the user's only.
    const std::string logs = lmtest::ProcessEnvironment::DataDir() + "/logs";
    EXPECT_EQ(Mode(logs), 0700u);
    for (auto file : {engine::sdk::adjust::kLogFile, engine::sdk::facebook::kLogFile,
                      engine::sdk::engine_analytics::kLogFile}) {
        const auto path = StandInLog::PathOf(file);
        EXPECT_EQ(Mode(path), 0600u) << path;
        const auto text = lmtest::ReadFile(path);
        // Searches the raw text rather than parsed fields, so a token would be found under
        // whatever key it was written. The push token may appear only as its hash, as the Adjust
        // list above expects.
        EXPECT_EQ(text.find("purchase-token-do-not-write"), std::string::npos) << path;
        EXPECT_EQ(text.find("fcm-device-token"), std::string::npos) << path;
        std::size_t lines = 0;
        // The start moves just past each newline, so the loop ends exactly when the file ends with
        // one. For "{}\n{}\n" it takes the values 0, 3 and 6.
        for (std::size_t start = 0; start < text.size();) {
            auto end = text.find('\n', start);
            // Must stop the test here. With npos as the end, adding 1 would wrap to 0 and the loop
            // would start over without end.
            ASSERT_NE(end, std::string::npos) << "every line ends with a newline";
            // With exceptions switched off, a broken line gives a discarded value. That is not an
            // object, so the next check reports the line's text.
            auto line = OrderedJson::parse(text.substr(start, end - start), nullptr, false);
            ASSERT_TRUE(line.is_object()) << text.substr(start, end - start);
            // The ordered JSON type keeps the keys as written, so the first key here is the first
            // one on the line.
            EXPECT_EQ(line.begin().key(), "time_ms");
            start = end + 1;
            ++lines;
        }
        // An empty file would pass through the loop without a single check, so at least one line
        // is required.
        EXPECT_GT(lines, 0u) << path;
    }
}

}  // namespace
