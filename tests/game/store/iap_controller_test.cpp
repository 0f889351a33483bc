// The game's store controller: its catalogue and the coins of a bought pack,
// granted once per order id across restarts and deliveries again, queued
// while the wallet has not started, and over the mock-up store.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/GameConstants.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/store/IapController.h"
#include "monetisation/store/MockupIapPlatform.h"
#include "monetisation/store/StoreTestSupport.h"

namespace {
using Client::CurrencyType;
using Client::Store::IapController;
using lmtest::FrameDriver;
namespace st = engine::sdk::store;

class Grants : public lmtest::StoreSessionOf<IapController> {
protected:
    void TearDown() override {
        wallet.reset();
        StoreSessionOf::TearDown();
    }
    void StartWallet() { wallet = std::make_unique<lmtest::TestWallet>(); }
    void StopWallet() { wallet.reset(); }
    int Coins() const { return wallet->wallet->GetCurrencyCount(CurrencyType::Coin, false); }
    int VisibleCoins() const { return wallet->wallet->GetCurrencyCount(CurrencyType::Coin, true); }
    // A restart with the wallet started before the store, as a later session has it.
    void RestartWithWallet() {
        StopWallet();
        Restart();
        StartWallet();
    }
    // The store hands this purchase over again at its next start.
    // Written to the store file before the store reads it.
    static void DeliverAgain(const st::PurchaseData& purchase) {
        const auto text = lmtest::ReadFile(st::Purchasing::StatePath());
        st::StoreState state = st::ParseStoreState(text).value_or(st::StoreState{});
        state.unconfirmed.push_back(purchase);
        lmtest::WriteFile(st::Purchasing::StatePath(), st::SerializeStoreState(state));
    }

    std::unique_ptr<lmtest::TestWallet> wallet;
};

TEST(IapCatalogue, TheGamesFourProductsInOrder) {
    const auto& products = IapController::Products();
    ASSERT_EQ(products.size(), 4u);
    struct Row {
        const char* id;
        lm::KolbrinProductType type;
        const char* storeId;
        float price;
        lm::KolbrinProductFuncType function;
        int coins;
    };
    const Row rows[] = {
        {"remove_ads", lm::KolbrinProductType::NonConsumable, "com.kolbrin.brevondel.no_ads", 4.99f,
         lm::KolbrinProductFuncType::NoAds, 0},
        {"coins_small_pack", lm::KolbrinProductType::Consumable, "com.kolbrin.brevondel.small_coins", 0.99f,
         lm::KolbrinProductFuncType::None, 100},
        {"coins_medium_pack", lm::KolbrinProductType::Consumable, "com.kolbrin.brevondel.medium_coins", 2.99f,
         lm::KolbrinProductFuncType::None, 350},
        {"coins_big_pack", lm::KolbrinProductType::Consumable, "com.kolbrin.brevondel.big_coins", 4.99f,
         lm::KolbrinProductFuncType::None, 600},
    };
    for (std::size_t i = 0; i < products.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(products[i].Id, rows[i].id);
        EXPECT_EQ(products[i].ProductType, rows[i].type);
        EXPECT_EQ(products[i].StoreIds.at(lm::KolbrinIdsType::GooglePlay), rows[i].storeId);
        EXPECT_EQ(products[i].StoreIds.at(lm::KolbrinIdsType::AppStore), rows[i].storeId);
        EXPECT_FLOAT_EQ(products[i].DefaultPrice, rows[i].price);
        EXPECT_EQ(products[i].ProductFuncType, rows[i].function);
        EXPECT_TRUE(products[i].Name.empty() && products[i].Description.empty());
        EXPECT_EQ(Client::GameConstants::Products::GetCount(rows[i].id), rows[i].coins);
    }
}

TEST_F(Grants, ACoinPackAddsItsCoinsOncePerOrderAcrossRestarts) {
    StartWallet();
    const int start = Coins();
    Start();
    Buy("coins_medium_pack", "Buy");
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(Coins(), start + 350);
    EXPECT_EQ(VisibleCoins(), start + 350) << "the counters follow at once";
    Buy("remove_ads", "Buy");
    EXPECT_EQ(Coins(), start + 350) << "no-ads gives no coins";

    // The same order handed over again, after a restart: nothing more.
    const auto granted = engine::PlayerPrefs::GetString(IapController::GRANTED_PREFS_KEY);
    ASSERT_NE(granted.find("GPA."), std::string::npos) << granted;
    const std::string order = granted.substr(granted.find("GPA."), 24);
    RestartWithWallet();
    DeliverAgain({"com.kolbrin.brevondel.medium_coins", order, "token", engine::Clock::UtcNow()});
    Start();
    EXPECT_EQ(engine::sdk::StandInLog::Read(st::kLogFile).back().value("order_id", ""), order) << "handed over";
    EXPECT_TRUE(st::Purchasing::CurrentState().unconfirmed.empty()) << "and confirmed";
    EXPECT_EQ(Coins(), start + 350);

    // Paid, then gone before the game applied it: granted at the next start, once.
    controller->BuyProduct("coins_small_pack", "shop", {}, {}, nullptr);
    FrameDriver::Step();
    lmtest::PressButton("StoreConfirm/Buy");
    RestartWithWallet();
    Start();
    EXPECT_EQ(Coins(), start + 450);
    RestartWithWallet();
    Start();
    EXPECT_EQ(Coins(), start + 450);
}

TEST_F(Grants, APurchaseBeforeTheWalletIsQueuedUntilItStarts) {
    StartWallet();
    const int start = Coins();  // a new player's balance
    StopWallet();

    Start();
    Buy("coins_big_pack", "Buy");
    EXPECT_EQ(completions, std::vector<bool>{true});
    const std::string queued = engine::PlayerPrefs::GetString(IapController::PENDING_PREFS_KEY, "[]");
    const auto at = queued.find("GPA.");
    ASSERT_NE(at, std::string::npos) << queued;

    // The app goes before its wallet started; at the next start the store
    // hands the purchase over again while it is still queued.
    Restart();
    DeliverAgain({"com.kolbrin.brevondel.big_coins", queued.substr(at, 24), "token", engine::Clock::UtcNow()});
    Start();
    EXPECT_TRUE(st::Purchasing::CurrentState().unconfirmed.empty());
    StartWallet();
    EXPECT_EQ(Coins(), start + 600);
    EXPECT_EQ(engine::PlayerPrefs::GetString(IapController::PENDING_PREFS_KEY, "[]"), "[]");

    RestartWithWallet();
    Start();
    EXPECT_EQ(Coins(), start + 600);
}

TEST_F(Grants, OverTheMockupStoreEveryPurchaseIsANewOne) {
    StartWallet();
    const int start = Coins();
    lm::MockupIapPlatform mockup;
    IapController iap(&mockup);
    iap.Initialize();
    for (const char* id : {"coins_small_pack", "coins_small_pack", "remove_ads", "coins_big_pack"})
        iap.BuyProduct(id, "shop", {}, {}, nullptr);
    EXPECT_EQ(Coins(), start + 800);
    EXPECT_TRUE(iap.IsNoAds());
}

}  // namespace
