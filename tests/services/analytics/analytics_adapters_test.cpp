// The adapters on their own: Firebase over a recording service, the
// attribution adapter over its desktop stand-in (read back from its file).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "engine/sdk/AdjustStandIn.h"
#include "engine/sdk/StandInLog.h"
#include "services/analytics/backend/AnalyticsServices.h"
#include "services/analytics/backend/IStorePurchaseRecords.h"
#include "services/analytics/platforms/AdjustAnalyticsPlatform.h"
#include "services/analytics/platforms/FirebaseAnalyticsPlatform.h"
#include "support/TestEnv.h"

namespace {
using lm::AnalyticsValue;
using P = lm::AnalyticsParams;
using FP = lm::IFirebaseAnalyticsService::Parameter;
using lmtest::FakeFirebaseAnalytics;
using engine::sdk::OrderedJson;

// Conversion keeps the input order and drops the null entry, so eight parameters become seven.
// Both integer widths and bool come out as int64, and float widens to double.
TEST(FirebaseAdapter, ConvertsEachKindOfValue) {
    // 2^40 does not fit in 32 bits, so a detour through int32 would show up here. 0.5f is exact in
    // binary, so it still compares equal once widened to double.
    const P params{{"null", AnalyticsValue()},     {"i32", std::int32_t{-3}}, {"i64", std::int64_t{1} << 40},
                   {"yes", true},                  {"no", false},            {"f", 0.5f},
                   {"d", 0.25},                    {"s", "text"}};
    const std::vector<FP> expected = {{"i32", std::int64_t{-3}}, {"i64", std::int64_t{1} << 40},
                                      {"yes", std::int64_t{1}},  {"no", std::int64_t{0}},
                                      {"f", 0.5},                {"d", 0.25},
                                      {"s", std::string("text")}};
    EXPECT_EQ(lm::FirebaseAnalyticsPlatform::ToFirebase(params), expected);
}

// Initialize reports success before Firebase is fully ready, so callers can log straight away
// while the adapter queues their calls. An event's callback runs when the event is handed to the
// service, not when it is queued.
TEST(FirebaseAdapter, HoldsEverythingUntilFirebaseIsFullyReadyThenSendsInOrder) {
    auto service = std::make_shared<FakeFirebaseAnalytics>();
    lm::FirebaseAnalyticsPlatform adapter(service);
    bool started = false;
    adapter.Initialize([&](bool ok) { started = ok; });
    EXPECT_TRUE(started);
    EXPECT_TRUE(adapter.IsInitialized());

    int taken = 0;
    // The only parameter is null and is dropped in conversion. That leaves an empty list, so the
    // event must go out through the by-name-alone call.
    adapter.LogEvent("no_params", P{{"gone", AnalyticsValue()}}, [&] { ++taken; });
    adapter.SetUserProperty("ab_group_name", "b");
    adapter.LogEvent("with_params", P{{"n", 2}}, [&] { ++taken; });
    adapter.SetUserId("u-1");
    // This takes one place in the queue but makes two service calls on replay, a reset and then a
    // value of "off". That is why five held calls turn into six recorded ones.
    adapter.FogetMe();
    EXPECT_TRUE(service->calls.empty());
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(adapter.HeldCount(), 5u);

    // The replay finishes before this call returns, so the results can be read without waiting.
    // Only the two LogEvent calls carry a callback, which takes the counter from 0 to 2.
    service->MakeFullReady();
    EXPECT_EQ(taken, 2);
    ASSERT_EQ(service->calls.size(), 6u);
    EXPECT_EQ(service->calls[0].name, "no_params");
    EXPECT_TRUE(service->calls[0].byNameAlone);
    EXPECT_EQ(service->calls[1].op, "property");
    EXPECT_EQ(service->calls[2].parameters, (std::vector<FP>{{"n", std::int64_t{2}}}));
    EXPECT_EQ(service->calls[3].value, "u-1");
    EXPECT_EQ(service->calls[4].op, "reset");
    EXPECT_EQ(service->calls[5].value, "off");

    adapter.LogEvent("later", P{}, [&] { ++taken; });
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(service->calls.back().name, "later");
}

// The queue is bounded: when it is full the oldest entry gives way to the newest, and a warning
// names the event that was lost.
TEST(FirebaseAdapter, DropsTheOldestHeldCallBeyondAThousand) {
    lmtest::LogCapture log;
    auto service = std::make_shared<FakeFirebaseAnalytics>();
    lm::FirebaseAnalyticsPlatform adapter(service);
    adapter.Initialize({});
    // The loop logs e0 to e1000, one more than fits. Adding e1000 pushes out e0, so the replay
    // starts at e1. The empty callback is accepted both while queued and on replay.
    for (int i = 0; i < 1001; ++i) adapter.LogEvent(fmt::format("e{}", i), P{}, {});
    EXPECT_EQ(adapter.HeldCount(), 1000u);
    EXPECT_TRUE(log.Contains("dropped the oldest, e0", engine::LogLevel::Warning));
    service->MakeFullReady();
    ASSERT_EQ(service->calls.size(), 1000u);
    EXPECT_EQ(service->calls.front().name, "e1");
}

// Gives lookup by name where order does not matter. A repeated name would keep its last value and
// the order is lost, so the test below checks the list of names separately.
std::map<std::string, lm::IFirebaseAnalyticsService::Value> AsMap(const std::vector<FP>& parameters) {
    std::map<std::string, lm::IFirebaseAnalyticsService::Value> m;
    for (const auto& p : parameters) m[p.name] = p.value;
    return m;
}

// One impression produces two events: a detailed one that merges three parameter sources, and
// "ad_impression" with a fixed set of six. On a name clash the ad record wins over both custom and
// additional parameters.
TEST(FirebaseAdapter, ImpressionEventsCarryTheRecordTheCustomAndTheAdditionalParameters) {
    auto service = std::make_shared<FakeFirebaseAnalytics>();
    // With the service ready from the start nothing waits in the queue, so each send can be
    // checked right after the call.
    service->fullReady = true;
    lm::AnalyticsManager::SetSessionIdGetter([] { return std::string("s-2"); });
    lm::FirebaseAnalyticsPlatform adapter(service);
    adapter.Initialize({});

    lm::AdInfo ad;
    ad.SetPlatform("AppLovin");
    ad.SetADUnitIdentifier("unit-7");
    ad.SetNetworkName("Mintegral");
    ad.SetNetworkPlacement("np");
    ad.SetAdFormat("INTER");
    ad.SetCreativeIdentifier("c-1");
    ad.SetRevenue(0.0125);
    ad.SetCurrency("USD");
    // "revenue" clashes with the record's own 0.0125 and must lose, while "bid_floor" is new and
    // must get through.
    ad.AddCustomAnalyticsParameters(P{{"revenue", 9.0}, {"bid_floor", 0.5}});
    // String values are cut into pieces of at most 100 characters: 150 gives placement_0 with 100
    // and placement_1 with 50.
    const std::string longPlacement(150, 'p');
    // "mediator" clashes with the platform set on the ad, so "other" must not appear. "level" has
    // no rival and ends up last.
    const P additional{{"level", 4}, {"mediator", "other"}};

    adapter.SendAdInterstitialImpression(ad, longPlacement, &additional);
    ASSERT_EQ(service->EventNames(), (std::vector<std::string>{"ads_interstitial_impression", "ad_impression"}));

    const auto& impression = service->calls[0].parameters;
    std::vector<std::string> names;
    for (const auto& p : impression) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"session_id", "networkName", "networkPlacement", "creativeId",
                                               "revenue", "placement_0", "placement_1", "mediator", "bid_floor",
                                               "level"}))
        << "test_name is absent, so it is left out";
    auto m = AsMap(impression);
    EXPECT_EQ(m["session_id"], lm::IFirebaseAnalyticsService::Value(std::string("s-2")));
    EXPECT_EQ(m["revenue"], lm::IFirebaseAnalyticsService::Value(0.0125));
    EXPECT_EQ(std::get<std::string>(m["placement_0"]).size(), 100u);
    EXPECT_EQ(std::get<std::string>(m["placement_1"]).size(), 50u);
    EXPECT_EQ(m["mediator"], lm::IFirebaseAnalyticsService::Value(std::string("AppLovin")));
    EXPECT_EQ(m["level"], lm::IFirebaseAnalyticsService::Value(std::int64_t{4}));

    // Comparing the whole list also proves that custom and additional parameters stay out of this
    // second event.
    EXPECT_EQ(service->calls[1].parameters,
              (std::vector<FP>{{"ad_platform", std::string("AppLovin")},
                               {"ad_source", std::string("Mintegral")},
                               {"ad_unit_name", std::string("unit-7")},
                               {"ad_format", std::string("INTER")},
                               {"value", 0.0125},
                               {"currency", std::string("USD")}}));

    // No placement is passed here. The parameter is still sent, as an empty string under the plain
    // name, because only a long value gets numbered pieces.
    adapter.SendAdBannerImpression(ad, nullptr);
    EXPECT_EQ(service->calls[2].name, "ads_banner_impression");
    EXPECT_EQ(AsMap(service->calls[2].parameters)["placement"], lm::IFirebaseAnalyticsService::Value(std::string()));
}

// ---- The attribution adapter, read back from what its stand-in wrote.

std::vector<OrderedJson> AdjustRecords(const std::string& op) {
    // Reads the whole log again on each call and keeps file order, so an index into the result is
    // the order of writing. A record without "op" counts as having an empty one.
    std::vector<OrderedJson> out;
    for (auto& r : engine::sdk::StandInLog::Read(engine::sdk::adjust::kLogFile))
        if (r.value("op", "") == op) out.push_back(r);
    return out;
}

// Fixed answers for the last placement, sink and sources, which the purchase event picks up
// through the registered service rather than through its arguments.
struct StoreRecords : lm::IStorePurchaseRecords {
    std::string GetLastPlacement() const override { return "shop"; }
    lm::BuyProductSink GetLastSink() const override { return lm::BuyProductSink("coins", "coins_big_pack"); }
    std::vector<lm::BuyProductSource> GetLastSources() const override {
        return {lm::BuyProductSource("coins", "coins_big_pack", "unit", 600)};
    }
};

// Each test gets a fresh adapter, but the session getter, the registered services and the log file
// live outside the fixture.
class AdjustAdapter : public ::testing::Test {
protected:
    void SetUp() override {
        lm::AnalyticsManager::SetSessionIdGetter([] { return std::string("s-3"); });
        adapter.SetTokens(lm::AnalyticsManager::AdjustTokens());
        adapter.SetTokens({{"onboarding_game_2_end", "v9rk1s"}, {"purchase", "z6wp3n"}, {"revenue_threshold", "r1"}});
    }
    // Both Firebase services may be null: the adapter still starts and sends events. The push
    // token test builds its own instance with both present.
    lm::AdjustAnalyticsPlatform adapter{nullptr, nullptr};
};

// Events logged before the start wait for Initialize, which sends them before it returns. An event
// whose name has no token is dropped without running its callback.
TEST_F(AdjustAdapter, HoldsUntilStartedAndSendsOnlyEventsWithAToken) {
    int taken = 0;
    // Every value becomes text. The float must print as "0.004" and not with its binary tail, and
    // null is kept as "null", whereas the Firebase adapter leaves it out.
    adapter.LogEvent("onboarding_game_2_end", P{{"is_paying_user", 1}, {"flag", true}, {"x", 0.004f},
                                                {"none", AnalyticsValue()}},
                     [&] { ++taken; });
    EXPECT_FALSE(adapter.IsInitialized());
    EXPECT_EQ(taken, 0);

    bool started = false;
    adapter.Initialize([&](bool ok) { started = ok; });
    ASSERT_TRUE(started);
    EXPECT_EQ(taken, 1);
    adapter.LogEvent("game_win", P{{"level_id", "3"}}, [&] { ++taken; });
    EXPECT_EQ(taken, 1) << "an event without a token is not taken";

    const auto start = AdjustRecords("start");
    // The exact count holds only if the log has no start record from another adapter.
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["app_token"], "lmgoogleplay");
    EXPECT_EQ(start[0]["environment"], "production");
    EXPECT_EQ(start[0]["url_strategy"], "india");

    const auto events = AdjustRecords("event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["token"], "v9rk1s");
    EXPECT_EQ(events[0]["callback_parameters"].dump(),
              R"({"is_paying_user":"1","flag":"True","x":"0.004","none":"null"})");
}

TEST_F(AdjustAdapter, RevenueEventsPurchasesAndAdRevenue) {
    lm::AnalyticsServices::RegisterStoreRecords(std::make_shared<StoreRecords>());
    adapter.Initialize({});

    // "value" and "currency" are moved to the partner parameters, currency first, and "threshold"
    // stays with the callback parameters.
    adapter.LogEvent("revenue_threshold", P{{"value", 0.006f}, {"currency", "USD"}, {"threshold", 0.004f}}, {});

    lm::KolbrinProduct product(lm::KolbrinBuilderProduct(
        "coins_big_pack", lm::KolbrinProductType::Consumable,
        {{lm::KolbrinIdsType::GooglePlay, "com.kolbrin.brevondel.big_coins"}}, 4.99f));
    product.PurchaseToken = "secret-purchase-token";
    product.TransactionId = "GPA.1234";
    const P additional{{"level", 9}};
    adapter.SendPurchaseEvent(product, &additional);

    // Only the type differs from the product just sent, so the missing third event is due to the
    // type alone.
    lm::KolbrinProduct subscription = product;
    subscription.ProductDefinition.type = lm::KolbrinProductType::Subscription;
    adapter.SendPurchaseEvent(subscription, nullptr);

    lm::AdInfo ad;
    ad.SetRevenue(0.02);
    ad.SetCurrency("USD");
    ad.SetNetworkName("AdMob Network");
    ad.SetADUnitIdentifier("ca-app-pub");
    ad.SetNetworkPlacement("np-1");
    // One ad is sent under four platform names. The first three each map to a source name in the
    // ad revenue record; the last writes none, so three records are expected.
    for (const char* platform : {"Admob", "AppLovin", "IronSource", "Crosspromo"}) {
        ad.SetPlatform(platform);
        adapter.SendAdRewardedImpression(ad, "double_present", nullptr);
    }

    const auto events = AdjustRecords("event");
    ASSERT_EQ(events.size(), 2u) << "the subscription has no token";
    EXPECT_EQ(events[0]["partner_parameters"].dump(), R"({"currency":"USD","value":"0.006"})");
    EXPECT_EQ(events[0]["callback_parameters"].dump(), R"({"threshold":"0.004"})");

    const auto& purchase = events[1];
    EXPECT_EQ(purchase["token"], "z6wp3n");
    // 4.99f widened directly to double is about 4.98999977, so this match needs the price to reach
    // the file as the decimal 4.99.
    EXPECT_EQ(purchase["revenue"], 4.99);
    EXPECT_EQ(purchase["currency"], "USD");
    const auto& cb = purchase["callback_parameters"];
    std::vector<std::string> keys;
    // The key order is part of the check: purchase fields come first and the caller's additional
    // "level" last.
    for (const auto& [k, v] : cb.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"session_id", "placement", "revenue", "currency", "content_id",
                                              "order_id", "content_type", "receipt_id", "sink", "source", "level"}));
    EXPECT_EQ(cb["session_id"], "s-3");
    EXPECT_EQ(cb["placement"], "shop");
    EXPECT_EQ(cb["revenue"], "4.99");
    EXPECT_EQ(cb["content_id"], "com.kolbrin.brevondel.big_coins");
    EXPECT_EQ(cb["content_type"], "Consumable");
    EXPECT_EQ(cb["sink"], R"({"resourse_type": "coins", "product_id": "coins_big_pack", "currency": USD, "amount": "0"})");
    EXPECT_EQ(cb["source"], R"([{"ResourceType":"coins","ProductId":"coins_big_pack","Currency":"unit","Amount":600}])");
    EXPECT_EQ(cb["level"], "9");
    // The purchase token is a credential: only a hash reaches the file.
    EXPECT_EQ(cb["receipt_id"].get<std::string>().rfind("sha256:", 0), 0u);
    // Searches the raw text of the whole file, so the token would be found in whichever record or
    // field it had been written.
    EXPECT_EQ(lmtest::ReadFile(engine::sdk::StandInLog::PathOf(engine::sdk::adjust::kLogFile))
                  .find("secret-purchase-token"),
              std::string::npos);

    const auto revenue = AdjustRecords("ad_revenue");
    ASSERT_EQ(revenue.size(), 3u);
    EXPECT_EQ(revenue[0]["source"], "admob_sdk");
    EXPECT_EQ(revenue[1]["source"], "applovin_max_sdk");
    EXPECT_EQ(revenue[2]["source"], "ironsource_sdk");
    EXPECT_EQ(revenue[0]["revenue"], 0.02);
    EXPECT_EQ(revenue[0]["network"], "AdMob Network");
    EXPECT_EQ(revenue[0]["ad_unit"], "ca-app-pub");
    EXPECT_EQ(revenue[0]["placement"], "np-1");
}

// Nothing is registered at Initialize. Full readiness turns registration on and sends the current
// token, and later tokens follow as they are received.
TEST_F(AdjustAdapter, RegistersThePushTokenOnceFirebaseIsFullyReady) {
    auto firebase = std::make_shared<FakeFirebaseAnalytics>();
    auto messaging = std::make_shared<lmtest::FakeFirebaseMessaging>();
    messaging->token = "push-token-1";
    lm::AdjustAnalyticsPlatform withPush(firebase, messaging);
    withPush.Initialize({});
    EXPECT_FALSE(messaging->registrationOnInit);
    EXPECT_TRUE(AdjustRecords("push_token").empty());

    firebase->MakeFullReady();
    EXPECT_TRUE(messaging->registrationOnInit);
    // An empty token is ignored, so the three tokens seen give two records.
    messaging->received("");
    messaging->received("push-token-2");
    const auto tokens = AdjustRecords("push_token");
    ASSERT_EQ(tokens.size(), 2u);
    // The log holds hashes, so the expected tokens go through the same hash before comparing.
    EXPECT_EQ(tokens[0]["token"], engine::sdk::HashForLog("push-token-1"));
    EXPECT_EQ(tokens[1]["token"], engine::sdk::HashForLog("push-token-2"));
}

}  // namespace
