// The mock-up store: started at once, every catalogue purchase succeeds at
// once with the catalogue's record, and its product list takes additions in place.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "monetisation/store/MockupIapPlatform.h"
#include "monetisation/store/StoreTestSupport.h"

namespace {
using lm::KolbrinProduct;

// Drives the mock-up store directly and through a controller. No frames are run, so a result must
// arrive inside the call that caused it. The fixture turns the platform's signals into one ordered
// list of texts and keeps the bought records beside it. It connects before Initialize, because the
// start is reported during that call. _c is declared last and so destroyed first, before the
// platform and the lists its handlers write to.
class MockupStore : public ::testing::Test {
protected:
    void SetUp() override {
        _c += platform.OnInitializeSuccess().Connect([this] { events.push_back("initialized"); });
        _c += platform.OnProductFetched().Connect([this] { events.push_back("fetched"); });
        _c += platform.OnPurchaseProductSuccess().Connect([this](KolbrinProduct p) {
            events.push_back("bought " + p.ProductDefinition.id);
            bought.push_back(p);
        });
        _c += platform.OnPurchaseProductFailed().Connect(
            [this](std::optional<KolbrinProduct> p, lm::KolbrinPurchaseFailureReason r) {
                // A failure may come without a product record; "none" then takes the id's place,
                // followed by the reason as its enum number.
                events.push_back("failed " + (p ? p->ProductDefinition.id : "none") + " " +
                                 std::to_string(static_cast<int>(r)));
            });
    }
    lm::MockupIapPlatform platform;
    std::vector<std::string> events;
    std::vector<KolbrinProduct> bought;

private:
    engine::ConnectionSet _c;
};

TEST_F(MockupStore, StartsAtOnceAndSellsEveryCatalogueProduct) {
    EXPECT_FALSE(platform.IsInitialized());
    EXPECT_TRUE(platform.GetAllProducts().empty());
    platform.Initialize(lmtest::GameCatalogue());
    EXPECT_TRUE(platform.IsInitialized());
    // The start is reported before the products, and both arrive before Initialize returns.
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "fetched"}));

    platform.BuyProduct("coins_big_pack");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].ProductMetadata.priceString, "$4.99");
    EXPECT_EQ(bought[0].ProductMetadata.isoCurrencyCode, "USD");
    EXPECT_EQ(bought[0].TransactionId, "") << "a mock-up purchase has no order id";

    // No catalogue entry, no record to build: the purchase fails.
    platform.BuyProduct("gems");
    EXPECT_EQ(events.back(), "failed none 2");
    platform.RestorePurchases();
    // The four are initialized, fetched, one bought and one failed.
    EXPECT_EQ(events.size(), 4u) << "restoring does nothing";
}

TEST_F(MockupStore, AdditionalProductsReplaceInPlaceOrAreAppended) {
    platform.Initialize(lmtest::GameCatalogue());
    platform.AddAdditionalProducts({{"coins_small_pack", lm::KolbrinProductType::Consumable,
                                     {{lm::KolbrinIdsType::GooglePlay, "other.small"}}, 1.49f},
                                    {"gems", lm::KolbrinProductType::Consumable, {{lm::KolbrinIdsType::GooglePlay, "g"}}, 9.0f}});
    const auto all = platform.GetAllProducts();
    // Four catalogue entries plus two additions make five, because coins_small_pack takes over its
    // old place at index 1 and only gems is appended.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[1].ProductDefinition.id, "coins_small_pack");
    EXPECT_EQ(all[1].ProductMetadata.priceString, "$1.49");
    EXPECT_EQ(all[4].ProductDefinition.id, "gems");
    EXPECT_EQ(platform.GetProductInfo("coins_small_pack")->ProductDefinition.storeSpecificId, "other.small");
    EXPECT_EQ(platform.GetProductInfo("nothing"), std::nullopt);
}

TEST_F(MockupStore, AControllerOverItBuysAndGrantsAtOnce) {
    // The controller keeps using the fixture's platform; being a local, it is destroyed first.
    lmtest::RecordingIapController controller(&platform, lmtest::GameCatalogue());
    controller.Initialize();
    std::vector<bool> done;
    controller.BuyProduct("coins_small_pack", "not_enough_coins_popup", {}, {}, [&](bool ok) { done.push_back(ok); });
    EXPECT_EQ(done, std::vector<bool>{true});
    // The text ends in a space because the transaction id after it is empty.
    EXPECT_EQ(controller.grants, std::vector<std::string>{"coins_small_pack "});
    EXPECT_EQ(controller.GetPriceString("remove_ads"), "$4.99");
    controller.BuyProduct("gems", "shop", {}, {}, [&](bool ok) { done.push_back(ok); });
    // The refused purchase still calls its completion, with false, so a caller waiting on it is
    // not left hanging.
    EXPECT_EQ(done, (std::vector<bool>{true, false}));
}

}  // namespace
