// The wallet over AppData's balances: spending and adding with the visible
// copy, the types it does not keep, sums at the ends of the 32-bit range,
// its observers, and what its start-up does (Instance, the analytics coin
// count, the observers told once remote defaults are in, then the visible
// changes followed).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "EconomyTestSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsClient.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

using Client::CurrencyType;
using lmtest::FrameDriver;

// Keeps each notification in order, repeats included, so tests can check both how often and in
// what order they were told. The wallet is handed its address, so the wallet tests remove it
// before it goes out of scope.
struct Watcher : Client::IObserver<CurrencyType> {
    std::vector<CurrencyType> told;
    void UpdateView(CurrencyType type) override { told.push_back(type); }
};

// Each test runs in its own process, so each starts remote configuration afresh.
void ExpectNewPlayerBalance(lmtest::FakeRemoteConfigService::Values remote, int coins) {
    lmtest::TestWallet w(std::move(remote));
    // The stored and the visible count must agree from the start, without a frame or an
    // UpdateVisible call in between.
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, false), coins);
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, true), coins);
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Life, false), 0);
}

TEST(ShopContainer, ANewPlayerHasTheDefaultCoinsCount) { ExpectNewPlayerBalance({}, 50); }

TEST(ShopContainer, ANewPlayerHasTheRemoteCoinsCount) { ExpectNewPlayerBalance({{"coins_count", "80"}}, 80); }

TEST(ShopContainer, SpendingMoreThanStoredChangesNothing) {
    lmtest::TestWallet w;
    // The wallet begins to follow visible changes on its first frame. Running that frame and
    // setting the balance before the watcher is added keeps the start-up notifications out of its
    // list.
    FrameDriver::Step();
    w.appData->Coins.Set(9, true);
    Watcher watcher;
    w.wallet->AddObserver(&watcher);
    int used = 0;
    auto connection = w.wallet->OnCurrencyUsed.Connect([&](CurrencyType, std::int32_t) { ++used; });
    EXPECT_FALSE(w.wallet->CanUseCurrencyCount(CurrencyType::Coin, 10));
    // 10 is one more than the 9 held. A refused spend must leave both counts alone and tell
    // neither the observers nor the signal.
    EXPECT_FALSE(w.wallet->UseCurrencyCount(CurrencyType::Coin, 10));
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, false), 9);
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, true), 9);
    EXPECT_TRUE(watcher.told.empty());
    EXPECT_EQ(used, 0);

    std::vector<std::pair<CurrencyType, std::int32_t>> totals;
    auto c2 = w.wallet->OnCurrencyUsed.Connect([&](CurrencyType t, std::int32_t n) { totals.emplace_back(t, n); });
    EXPECT_TRUE(w.wallet->CanUseCurrencyCount(CurrencyType::Coin, 9));
    EXPECT_TRUE(w.wallet->UseCurrencyCount(CurrencyType::Coin, 9));
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, true), 0);  // the counter follows at once
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ccc", -1), 0);
    // The signal carries the balance after the spend, 9 - 9 = 0, and not the amount spent.
    EXPECT_EQ(totals, (std::vector<std::pair<CurrencyType, std::int32_t>>{{CurrencyType::Coin, 0}}));
    // How many times the observers hear of one spend is left open; what matters is that they are
    // told and that the last call names coins.
    EXPECT_FALSE(watcher.told.empty());
    EXPECT_EQ(watcher.told.back(), CurrencyType::Coin);
    w.wallet->RemoveObserver(&watcher);
}

TEST(ShopContainer, AddingWithoutTheVisibleCopyWaitsForUpdateVisible) {
    lmtest::TestWallet w;
    FrameDriver::Step();
    w.appData->Coins.Set(9, true);
    Watcher watcher;
    w.wallet->AddObserver(&watcher);
    std::vector<std::int32_t> added;
    auto c = w.wallet->OnCurrencyAdded.Connect([&](CurrencyType, std::int32_t n) { added.push_back(n); });
    w.wallet->AddCurrencyCount(CurrencyType::Coin, 20, false);
    // The stored count becomes 9 + 20 = 29 and is written to the preferences at once, while the
    // visible count stays at 9. The signal fires with the new total of 29 even though observers
    // hear nothing yet.
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, false), 29);
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, true), 9);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ccc", -1), 29);
    EXPECT_TRUE(watcher.told.empty());
    EXPECT_EQ(added, (std::vector<std::int32_t>{29}));
    // Brings the visible count up to the stored 29, and this change is what the observers are told
    // about, exactly once.
    w.wallet->UpdateVisible(CurrencyType::Coin);
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, true), 29);
    EXPECT_EQ(watcher.told, (std::vector<CurrencyType>{CurrencyType::Coin}));
    // With the visible copy the observers hear of it at once.
    watcher.told.clear();
    w.wallet->AddCurrencyCount(CurrencyType::Coin, 1, true);
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, true), 30);
    EXPECT_FALSE(watcher.told.empty());
    w.wallet->RemoveObserver(&watcher);
}

TEST(ShopContainer, OnlyCoinsAndLivesAreKept) {
    lmtest::TestWallet w;
    // These types have no balance behind them: adding is dropped, both counts read 0 and a spend
    // is refused. UpdateVisible must simply accept them.
    for (CurrencyType type : {CurrencyType::Star, CurrencyType::HalfAnswers, CurrencyType::PeopleVoice,
                              CurrencyType::Hint}) {
        SCOPED_TRACE(static_cast<int>(type));
        w.wallet->AddCurrencyCount(type, 40, true);
        EXPECT_EQ(w.wallet->GetCurrencyCount(type, true), 0);
        EXPECT_EQ(w.wallet->GetCurrencyCount(type, false), 0);
        EXPECT_FALSE(w.wallet->UseCurrencyCount(type, 1));
        w.wallet->UpdateVisible(type);
    }
    w.wallet->AddCurrencyCount(CurrencyType::Life, 3, true);
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Life, true), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lcc", -1), 3);
    EXPECT_TRUE(w.wallet->UseCurrencyCount(CurrencyType::Life, 2));
    // 3 - 2 = 1 life is left, and the coins still hold the default 50, so neither balance leaks
    // into the other.
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Life, false), 1);
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, false), 50);
}

TEST(ShopContainer, SumsStopAtTheEndsOfTheRange) {
    lmtest::TestWallet w;
    // Starting from the default 50, the first addition already passes the top and is held there;
    // the second begins at the top.
    w.wallet->AddCurrencyCount(CurrencyType::Coin, INT32_MAX, true);
    w.wallet->AddCurrencyCount(CurrencyType::Coin, INT32_MAX, true);
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, false), INT32_MAX);
    // A negative spend (an addition) of the whole range stops at the top as well.
    EXPECT_TRUE(w.wallet->UseCurrencyCount(CurrencyType::Coin, INT32_MIN));
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, false), INT32_MAX);
    // Two additions are needed to reach the bottom: the first gives 2147483647 - 2147483648 = -1,
    // and the second would fall below the range and stops at INT32_MIN.
    w.wallet->AddCurrencyCount(CurrencyType::Coin, INT32_MIN, true);
    w.wallet->AddCurrencyCount(CurrencyType::Coin, INT32_MIN, true);
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, false), INT32_MIN);
}

TEST(ShopContainer, ObserversAreToldInOrderAndCanLeaveWhileTold) {
    Client::AObservable<CurrencyType> observable;
    Watcher a, b;
    // Changes the list from inside its own notification, taking out itself and an observer whose
    // turn has not come. The round must carry on without skipping or calling a removed entry.
    struct Leaver : Client::IObserver<CurrencyType> {
        Client::AObservable<CurrencyType>* from = nullptr;
        Client::IObserver<CurrencyType>* other = nullptr;
        int told = 0;
        void UpdateView(CurrencyType) override {
            ++told;
            from->RemoveObserver(this);
            from->RemoveObserver(other);
        }
    } leaver;
    leaver.from = &observable;
    leaver.other = &b;
    observable.AddObserver(&a);
    // A null observer must not break the round that follows.
    observable.AddObserver(nullptr);
    observable.AddObserver(&a);  // twice: told twice
    observable.AddObserver(&leaver);
    observable.AddObserver(&b);
    observable.UpdateObservers(CurrencyType::Coin);
    EXPECT_EQ(a.told.size(), 2u);
    EXPECT_EQ(leaver.told, 1);
    EXPECT_TRUE(b.told.empty());  // removed before its turn
    // After the first round the list still holds a twice. Removing one entry leaves the other, so
    // the second round adds a single Life to its two Coins.
    observable.RemoveObserver(&a);  // the first occurrence only
    observable.UpdateObservers(CurrencyType::Life);
    EXPECT_EQ(a.told, (std::vector<CurrencyType>{CurrencyType::Coin, CurrencyType::Coin, CurrencyType::Life}));
    EXPECT_EQ(leaver.told, 1);

    // The plain twin.
    Client::AObservable<> plain;
    // The version without a type argument has an UpdateView with no parameters; the second round
    // after removal must leave the count at 1.
    struct Plain : Client::IObserver<> {
        int told = 0;
        void UpdateView() override { ++told; }
    } p;
    plain.AddObserver(&p);
    plain.UpdateObservers();
    plain.RemoveObserver(&p);
    plain.UpdateObservers();
    EXPECT_EQ(p.told, 1);
}

TEST(ShopContainer, StartUpTellsEveryCurrencyOnceDefaultsAreInThenFollowsTheVisibleValues) {
    lmtest::TestWallet w;
    EXPECT_EQ(Client::ShopContainer::Instance(), w.wallet);
    // The visible flag is off, so the stored count is 50 + 5 = 55 while the visible one stays at
    // 50. That difference shows which of the two analytics reads.
    w.wallet->AddCurrencyCount(CurrencyType::Coin, 5, false);
    EXPECT_EQ(lm::AnalyticsClient::StoredCoins(), 55);  // the stored count, not the shown one
    Watcher watcher;
    w.wallet->AddObserver(&watcher);
    w.appData->Coins.UpdateVisible();
    EXPECT_TRUE(watcher.told.empty());  // not followed before the first frame
    FrameDriver::Step();
    // The first frame goes through six types in this order, including the four that keep no
    // balance. Anything that depends on the start-up notifications sees this sequence.
    EXPECT_EQ(watcher.told,
              (std::vector<CurrencyType>{CurrencyType::Life, CurrencyType::Star, CurrencyType::Coin,
                                         CurrencyType::HalfAnswers, CurrencyType::PeopleVoice, CurrencyType::Hint}));
    watcher.told.clear();
    // Changing just the visible value is now enough to notify, one call per change and in the
    // order of the changes.
    w.appData->Lives.SetVisible(4);
    w.appData->Coins.SetVisible(7);
    EXPECT_EQ(watcher.told, (std::vector<CurrencyType>{CurrencyType::Life, CurrencyType::Coin}));
    w.wallet->RemoveObserver(&watcher);
    // The observer leaves first, while the wallet is still there. Ending the scope must clear both
    // the static instance and the analytics getter, which then falls back to 0.
    w.scope.reset();
    EXPECT_EQ(Client::ShopContainer::Instance(), nullptr);
    EXPECT_EQ(lm::AnalyticsClient::StoredCoins(), 0);
}

}  // namespace
