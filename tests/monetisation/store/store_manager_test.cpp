// The store facade: safe answers before its controller, the relays of the
// controller's events and the last purchase's records for analytics.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "monetisation/store/MockupIapPlatform.h"
#include "monetisation/store/StoreIapPlatform.h"
#include "monetisation/store/StoreManager.h"
#include "monetisation/store/StoreTestSupport.h"
#include "services/analytics/backend/AnalyticsServices.h"
#include "support/LogCapture.h"

namespace {
using lm::StoreManager;

// The questions are asked with no controller set, so each needs an answer of its own: false,
// empty, "none" or null.
TEST(StoreManager, BeforeItsControllerItAnswersNothingAndFailsBuys) {
    lmtest::LogCapture log;
    // The platform is there without Initialize, and the next line shows that repeated calls give
    // the same object, so its address can be compared.
    EXPECT_NE(dynamic_cast<lm::StoreIapPlatform*>(StoreManager::Platform()), nullptr);
    EXPECT_EQ(StoreManager::Platform(), StoreManager::Platform());
    EXPECT_FALSE(StoreManager::IsInitialized());
    EXPECT_FALSE(StoreManager::IsNoAds());
    EXPECT_FALSE(StoreManager::IsBuyingProcess());
    std::vector<bool> done;
    // The result callback still fires, once and with false, before BuyProduct returns. A caller
    // that waits for it is not left hanging.
    StoreManager::BuyProduct("remove_ads", "settings", {}, {}, [&](bool ok) { done.push_back(ok); });
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_EQ(StoreManager::GetPriceString("remove_ads"), "");
    EXPECT_EQ(StoreManager::GetLastPlacement(), "none");
    EXPECT_EQ(log.Count({"[StoreManager] BuyProduct before Initialize"}), 1);
    EXPECT_EQ(StoreManager::GetController<lmtest::RecordingIapController>(), nullptr);
}

TEST(StoreManager, RelaysTheControllersEventsAndRegistersItsRecords) {
    lm::MockupIapPlatform platform;
    auto controller = std::make_shared<lmtest::RecordingIapController>(&platform, lmtest::GameCatalogue());
    std::vector<std::string> events;
    engine::ConnectionSet c;
    // The subscriptions come before Initialize because "initialized" and "fetched" are raised
    // inside that call; a later subscriber would miss both.
    c += StoreManager::OnInitializeSuccess.Connect([&] { events.push_back("initialized"); });
    c += StoreManager::OnAdditionalProductFetched.Connect([&] { events.push_back("fetched"); });
    c += StoreManager::OnNoAdsChanged.Connect([&](bool on) { events.push_back(on ? "no ads" : "ads"); });
    c += StoreManager::OnPurchaseProductSuccess.Connect([&](lm::PurchaseResultType p, lm::KolbrinProduct product) {
        events.push_back(engine::EnumNameString(p) + " " + product.ProductDefinition.id);
    });
    c += StoreManager::OnPurchaseProductFailed.Connect(
        [&](lm::PurchaseResultType, std::optional<lm::KolbrinProduct>, lm::KolbrinPurchaseFailureReason) {
            events.push_back("failed");
        });
    StoreManager::Initialize(controller);
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "fetched"}));
    EXPECT_EQ(StoreManager::GetController<lmtest::RecordingIapController>(), controller.get());
    EXPECT_TRUE(StoreManager::IsInitialized());

    // One purchase raises two events: the no-ads change first, then the success. The null callback
    // is accepted.
    StoreManager::BuyProduct("remove_ads", "main_menu", lm::BuyProductSink("no_ads", "remove_ads"),
                             {lm::BuyProductSource("no_ads", "remove_ads", "unit", 1)}, nullptr);
    // This buy ends in "failed", yet the records show its placement "shop" afterwards: a failed
    // attempt replaces the last placement too.
    StoreManager::BuyProduct("gems", "shop", {}, {}, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "fetched", "no ads", "purchase_process remove_ads",
                                                "failed"}));
    EXPECT_TRUE(StoreManager::IsNoAds());

    // The records are reached through the analytics side, not through StoreManager, which shows
    // that they were registered there.
    auto records = lm::AnalyticsServices::StoreRecords();
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->GetLastPlacement(), "shop");
    // An empty placement is recorded as "none". The records object fetched earlier shows this
    // purchase as well, so it need not be fetched again; the sink's id and the amount 600 come
    // from this call.
    StoreManager::BuyProduct("coins_big_pack", "", lm::BuyProductSink("coins", "coins_big_pack"),
                             {lm::BuyProductSource("coins", "coins_big_pack", "unit", 600)}, nullptr);
    EXPECT_EQ(records->GetLastPlacement(), "none");
    EXPECT_EQ(records->GetLastSink().ProductId, "coins_big_pack");
    EXPECT_EQ(records->GetLastSources().at(0).Amount, 600);
}

}  // namespace
