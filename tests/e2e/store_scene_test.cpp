// The program run headless by scripts over the store scene, outside the
// consent region with the first-session interstitial check passing at once:
// a coin pack bought through the store's confirmation window adds its coins
// once, also across restarts on the same data folder; remove_ads switches
// interstitials and the banner off, also on a start where the store cannot
// be used.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "support/GameRun.h"

namespace {
using Json = nlohmann::json;

const std::string kInter = "MockupAdsCanvas/MockupAdsInterstitial";
const std::string kBanner = "MockupAdsCanvas/MockupAdsBanner";

std::string Options(const lmtest::TempDir& dir, Json config) {
    return "--scene Store " +
           lmtest::ConfigOptions(dir, {.consentRegion = false, .remote = {{"inter_start", 0}}, .assets = std::move(config)});
}

// The store stand-in's calls of the runs so far, by "op".
std::vector<std::string> StoreOps(const lmtest::TempDir& dir) {
    std::vector<std::string> ops;
    for (const Json& r : lmtest::LogLines(dir, "store.jsonl")) ops.push_back(r.value("op", "?"));
    return ops;
}

int Count(const std::vector<std::string>& items, const std::string& item) {
    return static_cast<int>(std::count(items.begin(), items.end(), item));
}

TEST(StoreScene, ACoinPackAddsItsCoinsOnceAlsoAcrossRestarts) {
    lmtest::TempDir dir;
    const std::string buy =
        "frames 20\n"
        "expect-text Canvas/Store Store: ready\n"
        "expect-text Canvas/Coins Coins: 50\n"
        "expect-text Canvas/Buy_coins_medium_pack/Label 350 coins: $2.99\n"
        "tap Canvas/Buy_coins_medium_pack\n"
        "wait-until StoreConfirm active 5\n"
        "expect-text StoreConfirm/Price 2.99\n"
        "tap StoreConfirm/Cancel\n"
        "frames 2\n"
        "expect-text Canvas/Result Bought coins_medium_pack: false\n"
        "tap Canvas/Buy_coins_medium_pack\n"
        "wait-until StoreConfirm active 5\n"
        "tap StoreConfirm/Buy\n"
        "frames 2\n"
        "expect-text Canvas/Result Bought coins_medium_pack: true\n"
        "expect-text Canvas/Coins Coins: 400\n";
    auto r = lmtest::RunHeadlessScript(dir, buy, Options(dir, Json::object()));
    ASSERT_EQ(r.code, 0) << r.err;

    const std::string again =
        "frames 20\n"
        "expect-text Canvas/Store Store: ready\n"
        "expect-text Canvas/Coins Coins: 400\n";
    r = lmtest::RunHeadlessScript(dir, again, Options(dir, Json::object()));
    ASSERT_EQ(r.code, 0) << r.err;

    // The purchase is in the log once, with a hashed token; the prefs hold its order id.
    const auto ops = StoreOps(dir);
    EXPECT_EQ(Count(ops, "paid"), 1);
    EXPECT_EQ(Count(ops, "confirmed"), 1);
    EXPECT_EQ(Count(ops, "initialize"), 2);
    const std::string log = lmtest::ReadFile(dir / "d/logs/store.jsonl");
    EXPECT_NE(log.find("\"token\":\"sha256:"), std::string::npos);
    engine::PrefsStore prefs(dir / "d/prefs.db");
    EXPECT_NE(prefs.GetString("iap_granted_transactions").find("GPA."), std::string::npos);
}

TEST(StoreScene, NoAdsSwitchesInterstitialsAndTheBannerOffAlsoWithoutTheStore) {
    lmtest::TempDir dir;
    const std::string first =
        "frames 20\n"
        "expect-text Canvas/NoAds No ads: off\n"
        "expect-text Canvas/Ads Ads: on\n"
        "wait-until " + kBanner + " active 5\n"
        "tap Canvas/Interstitial\n"
        "wait-until " + kInter + " active 5\n"
        "tap " + kInter + "/Close\n"
        "frames 10\n"
        "expect-text Canvas/Result Interstitial: true\n"
        "tap Canvas/Buy_remove_ads\n"
        "wait-until StoreConfirm active 5\n"
        "tap StoreConfirm/Buy\n"
        "frames 2\n"
        "expect-text Canvas/Result Bought remove_ads: true\n"
        "expect-text Canvas/NoAds No ads: on\n"
        "expect-text Canvas/Ads Ads: off\n"
        "wait-until " + kBanner + " inactive 5\n"
        "clock +120\n"
        "tap Canvas/Interstitial\n"
        "expect-text Canvas/Result Interstitial: false\n"
        "expect-inactive " + kInter + "\n";
    auto r = lmtest::RunHeadlessScript(dir, first, Options(dir, Json::object()));
    ASSERT_EQ(r.code, 0) << r.err;

    // The store cannot be used on this start: the purchase still holds.
    const std::string without =
        "frames 20\n"
        "expect-text Canvas/Store Store: failed PurchasingUnavailable\n"
        "expect-text Canvas/NoAds No ads: on\n"
        "expect-text Canvas/Ads Ads: off\n"
        "expect-inactive " + kBanner + "\n"
        "tap Canvas/Interstitial\n"
        "expect-text Canvas/Result Interstitial: false\n"
        "expect-text Canvas/Buy_coins_small_pack/Label 100 coins: $0.99\n"
        "tap Canvas/Buy_coins_small_pack\n"
        "expect-text Canvas/Result Bought coins_small_pack: false\n";
    r = lmtest::RunHeadlessScript(dir, without, Options(dir, {{"StoreListing", {{"available", false}}}}));
    ASSERT_EQ(r.code, 0) << r.err;
}

}  // namespace
