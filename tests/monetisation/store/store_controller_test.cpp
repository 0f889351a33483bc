// The store controller over the store platform and the purchasing stand-in,
// with a real prefs file: prices across starts, buying and its failures, the
// completion of each purchase, restarts of a failed start, what the store
// delivers by itself, and the no-ads state.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "monetisation/store/StoreTestSupport.h"
#include "runtime/MainTimer.h"
#include "support/LogCapture.h"

namespace {
using lm::KolbrinPurchaseFailureReason;
using lm::PurchaseResultType;
using lmtest::FrameDriver;
namespace st = engine::sdk::store;

class StoreController : public lmtest::StoreSession {
protected:
    // From now on, the controller's results, as "<process> <product> ok" or "<process> <product> <reason>".
    void Listen() {
        // Dropping the old connections first keeps a second Listen on the same controller from
        // recording each result twice.
        _connections.Clear();
        results.clear();
        noAds.clear();
        _connections += controller->OnPurchaseProductSuccess().Connect(
            [this](PurchaseResultType process, lm::KolbrinProduct p) {
                results.push_back(engine::EnumNameString(process) + " " + p.ProductDefinition.id + " ok");
            });
        _connections += controller->OnPurchaseProductFailed().Connect(
            [this](PurchaseResultType process, std::optional<lm::KolbrinProduct> p, KolbrinPurchaseFailureReason r) {
                results.push_back(engine::EnumNameString(process) + " " + (p ? p->ProductDefinition.id : "none") + " " +
                                  std::to_string(static_cast<int>(r)));
            });
        _connections += controller->OnNoAdsChanged().Connect([this](bool on) { noAds.push_back(on); });
    }
    lmtest::RecordingIapController& StartListening(int frames = 4) {
        // The frames run before Listen, so anything the store delivers during them goes
        // unrecorded; pass a smaller count to catch deliveries made at the start.
        auto& c = Start(frames);
        Listen();
        return c;
    }

    std::vector<std::string> results;
    std::vector<bool> noAds;

private:
    engine::ConnectionSet _connections;
};

TEST_F(StoreController, PricesComeFromTheCatalogueTheStoreAndTheLastStart) {
    // Offline first start: the store cannot start; the catalogue's prices show.
    net->SetOnline(false);
    auto& first = Start();
    EXPECT_FALSE(first.IsInitialized());
    EXPECT_EQ(first.GetPriceString("coins_small_pack"), "$0.99");
    EXPECT_EQ(first.GetPriceString("remove_ads"), "$4.99");
    EXPECT_EQ(first.GetPriceNum("coins_small_pack"), 0.99f);
    EXPECT_EQ(first.GetPriceString(""), "");
    EXPECT_EQ(first.GetPriceString("nothing"), "");
    // An unknown id has no number at all, which keeps "no price" apart from a price of 0.
    EXPECT_EQ(first.GetPriceNum("nothing"), std::nullopt);

    // Online: the store's texts; bare numbers get a dollar sign, others stay.
    engine::Resources::SetOverrides(engine::Json::parse(R"({"StoreListing": {"products": {
        "com.kolbrin.brevondel.small_coins": {"price": "1.99", "value": 1.99, "currency": "USD"},
        "com.kolbrin.brevondel.medium_coins": {"price": "2,99 €", "value": 2.99, "currency": "EUR"},
        "com.kolbrin.brevondel.big_coins": {"price": "", "value": 0},
        "com.kolbrin.brevondel.no_ads": {"price": "US$5", "value": 5, "currency": "USD"}}}})"));
    // The new listing is set before the restart, so the next store starts with it.
    Restart();
    net->SetOnline(true);
    auto& online = Start();
    ASSERT_TRUE(online.IsInitialized());
    struct Case {
        const char* id;
        const char* text;
        std::optional<float> number;
    };
    // Text and number are looked up separately: for coins_big_pack the empty store text falls back
    // to the catalogue's $4.99, while the number stays the store's 0.
    const std::vector<Case> cases = {{"coins_small_pack", "$1.99", 1.99f},
                                     {"coins_medium_pack", "2,99 €", 2.99f},
                                     {"remove_ads", "US$5", 5.0f},
                                     // No price text: not cached; the catalogue's shows.
                                     {"coins_big_pack", "$4.99", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(online.GetPriceString(c.id), c.text);
        EXPECT_EQ(online.GetPriceNum(c.id), c.number);
    }

    // A later offline start shows the stored texts.
    Restart();
    net->SetOnline(false);
    auto& later = Start();
    // The catalogue says $0.99, so $1.99 can only be the text kept from the online start.
    EXPECT_EQ(later.GetPriceString("coins_small_pack"), "$1.99");
    EXPECT_EQ(later.GetPriceString("coins_medium_pack"), "2,99 €");
    EXPECT_EQ(later.GetPriceNum("coins_medium_pack"), 2.99f);
    EXPECT_EQ(later.GetPriceString("coins_big_pack"), "$4.99");
    // Nothing was kept for this pack, as its online text was empty, so the number returns from the
    // store's 0 to the catalogue's 4.99.
    EXPECT_EQ(later.GetPriceNum("coins_big_pack"), 4.99f);
}

TEST_F(StoreController, ABuyThroughTheWindowCompletesOnceForItsOwnPurchase) {
    auto& c = StartListening();
    c.BuyProduct("coins_medium_pack", "", lm::BuyProductSink("coins", "coins_medium_pack"),
                 {lm::BuyProductSource("coins", "coins_medium_pack", "unit", 350)},
                 [this](bool ok) { completions.push_back(ok); });
    // The purchase counts as open as soon as BuyProduct returns, before any frame has run and
    // before the window is up.
    EXPECT_TRUE(c.IsBuyingProcess());
    EXPECT_EQ(c.CurrentPurchaseProcess(), PurchaseResultType::purchase_process);
    // An empty placement is recorded as "none".
    EXPECT_EQ(c.GetLastPlacement(), "none");
    EXPECT_EQ(c.GetLastSources().at(0).Amount, 350);
    FrameDriver::Step();
    ASSERT_TRUE(st::Purchasing::IsConfirmationOpen());

    // A second buy while this one is open fails at once and leaves it be.
    std::vector<bool> second;
    c.BuyProduct("coins_small_pack", "settings", {}, {}, [&](bool ok) { second.push_back(ok); });
    EXPECT_EQ(second, std::vector<bool>{false});
    // The refusal names the second product but carries the process of the purchase still open.
    // Only the second caller's completion runs.
    EXPECT_EQ(results, std::vector<std::string>{"purchase_process coins_small_pack 1"});
    EXPECT_EQ(c.GetLastPlacement(), "none") << "the open purchase keeps its records";
    EXPECT_TRUE(c.IsBuyingProcess());

    lmtest::PressButton("StoreConfirm/Buy");
    // The press only answers the window; the frames after it bring the result to the controller.
    FrameDriver::Steps(2);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(results.back(), "purchase_process coins_medium_pack ok");
    ASSERT_EQ(c.grants.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the order id open.
    EXPECT_EQ(c.grants[0].rfind("coins_medium_pack GPA.", 0), 0u) << c.grants[0];
    EXPECT_FALSE(c.IsBuyingProcess());
    // recovery_process is also the resting value between purchases, so a delivery nobody asked for
    // is reported as a recovery.
    EXPECT_EQ(c.CurrentPurchaseProcess(), PurchaseResultType::recovery_process);
    EXPECT_EQ(lmtest::CountOf(lmtest::AnalyticsEvents(), "purchase_recovery"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("is_paying_user"), 1);

    // What the store delivers later (here: a restart's delivery of a purchase
    // made but not yet applied) does not call this completion again.
    Buy("coins_small_pack", "Cancel");
    // Both buys write to the same list, so a repeated call of the first completion would show here
    // as a second true.
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
    EXPECT_EQ(results.back(), "purchase_process coins_small_pack 4");
}

TEST_F(StoreController, FailedBuysCallTheirCompletionWithFalseAndEndThePurchase) {
    struct Case {
        const char* name;
        std::string product;
        std::vector<st::PurchaseFailureReason> scripted;
        bool online;
        std::string result;
        // True when the failure arrives inside BuyProduct itself; otherwise it takes one frame.
        bool atOnce;
    };
    // gems is not in the catalogue, so it fails without a record and without waiting for a frame.
    // The offline case still names its product, because the store had already started and only the
    // connection is gone.
    const std::vector<Case> cases = {
        {"declined", "coins_big_pack", {st::PurchaseFailureReason::PaymentDeclined}, true,
         "purchase_process coins_big_pack 5", false},
        {"duplicate", "coins_big_pack", {st::PurchaseFailureReason::DuplicateTransaction}, true,
         "purchase_process coins_big_pack 6", false},
        {"not in the store", "gems", {}, true, "purchase_process none 2", true},
        {"offline", "coins_big_pack", {}, false, "purchase_process coins_big_pack 0", false},
    };
    // One controller serves every case, so a purchase left open by one would make the next fail
    // with reason 1.
    auto& c = StartListening();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        net->SetOnline(k.online);
        st::Purchasing::ScriptPurchaseFailures(k.scripted);
        results.clear();
        completions.clear();
        c.BuyProduct(k.product, "shop", {}, {}, [this](bool ok) { completions.push_back(ok); });
        if (!k.atOnce) {
            EXPECT_TRUE(completions.empty());
            FrameDriver::Step();
        }
        EXPECT_EQ(completions, std::vector<bool>{false});
        EXPECT_EQ(results, std::vector<std::string>{k.result});
        EXPECT_FALSE(c.IsBuyingProcess());
        EXPECT_EQ(c.CurrentPurchaseProcess(), PurchaseResultType::recovery_process);
    }
    EXPECT_TRUE(c.grants.empty());

    // Before the store is up a buy fails at once with PurchasingUnavailable.
    Restart();
    net->SetOnline(false);
    auto& down = StartListening();
    results.clear();
    completions.clear();
    down.BuyProduct("coins_big_pack", "shop", {}, {}, [this](bool ok) { completions.push_back(ok); });
    EXPECT_EQ(completions, std::vector<bool>{false});
    // The refusal comes under the resting recovery_process, as no purchase was opened, yet the
    // product is still named although the store never started.
    EXPECT_EQ(results, std::vector<std::string>{"recovery_process coins_big_pack 0"});
}

TEST_F(StoreController, FailedStartsAreTriedAgainAfterAMinuteWithOnePendingAlarm) {
    // Each start uses up one scripted failure, so the first two fail and the third succeeds.
    st::Purchasing::ScriptInitializationFailures(
        {st::InitializationFailureReason::PurchasingUnavailable, st::InitializationFailureReason::AppNotKnown});
    auto& c = Start();
    c.Initialize();  // a second start right away fails too
    FrameDriver::Steps(4);
    EXPECT_EQ(st::Purchasing::InitializeCount(), 2);
    EXPECT_FALSE(c.IsInitialized());
    // The alarm is found by its module name, and the two failed starts share that name.
    EXPECT_TRUE(lm::MainTimer::ExistSubscription(lm::ABaseIapController::RE_INITIALIZE_MODULE));

    // 59 seconds stays just short of the minute; the 2 added below make 61 and pass it. The frames
    // after each step let the timer see the new clock.
    FrameDriver::AdvanceClock(59);
    FrameDriver::Steps(4);
    EXPECT_EQ(st::Purchasing::InitializeCount(), 2);
    FrameDriver::AdvanceClock(2);
    FrameDriver::Steps(6);
    EXPECT_EQ(st::Purchasing::InitializeCount(), 3) << "one retry for both failures";
    EXPECT_TRUE(c.IsInitialized());
    // Two more minutes without another start show that the alarm does not repeat after the store
    // is up.
    FrameDriver::AdvanceClock(120);
    FrameDriver::Steps(4);
    EXPECT_EQ(st::Purchasing::InitializeCount(), 3);
    EXPECT_FALSE(lm::MainTimer::ExistSubscription(lm::ABaseIapController::RE_INITIALIZE_MODULE));
}

TEST_F(StoreController, WhatTheStoreDeliversAtStartIsARecoveryWithoutACompletion) {
    auto& c = StartListening();
    Buy("remove_ads", "Buy");
    ASSERT_EQ(noAds, std::vector<bool>{true});
    // Paid, then the app goes before it could apply the purchase.
    c.BuyProduct("coins_small_pack", "shop", {}, {}, [this](bool ok) { completions.push_back(ok); });
    FrameDriver::Step();
    lmtest::PressButton("StoreConfirm/Buy");
    // No frame has run since the press, so the purchase is paid but not yet applied. A step before
    // this point would complete it and leave nothing to recover.
    ASSERT_EQ(st::Purchasing::CurrentState().unconfirmed.size(), 1u);
    const std::string order = st::Purchasing::CurrentState().unconfirmed[0].orderId;
    Restart();
    // The first buy left a true in the list, which would hide whether a recovery calls a
    // completion.
    completions.clear();
    const int recoveriesBefore = lmtest::CountOf(lmtest::AnalyticsEvents(), "purchase_recovery");

    // A single frame lets Listen connect before the deliveries arrive; the usual four could let
    // them pass unrecorded.
    auto& next = StartListening(1);
    FrameDriver::Steps(4);
    // remove_ads was granted before the restart and is asked for again because the store still
    // owns it, so granting a non-consumable must bear repeating. The pack comes back only because
    // it was left unconfirmed.
    EXPECT_EQ(next.grants, (std::vector<std::string>{"remove_ads " + st::Purchasing::CurrentState().owned[0].orderId,
                                                     "coins_small_pack " + order}));
    EXPECT_EQ(results, (std::vector<std::string>{"recovery_process remove_ads ok", "recovery_process coins_small_pack ok"}));
    EXPECT_EQ(noAds, std::vector<bool>{true}) << "a recovery of no-ads tells it again";
    EXPECT_TRUE(completions.empty());
    // Compared as a difference, so recovery events already in the log do not count.
    EXPECT_EQ(lmtest::CountOf(lmtest::AnalyticsEvents(), "purchase_recovery"), recoveriesBefore + 2);
    // Applying the pack confirmed it, so it no longer waits for delivery.
    EXPECT_TRUE(st::Purchasing::CurrentState().unconfirmed.empty());
}

TEST_F(StoreController, NoAdsHoldsOnStartsWithoutTheStoreAndARestoreTellsItAgain) {
    auto& c = StartListening();
    EXPECT_FALSE(c.IsNoAds());
    Buy("remove_ads", "Buy");
    EXPECT_EQ(noAds, std::vector<bool>{true}) << "once";
    EXPECT_TRUE(c.IsNoAds());
    EXPECT_TRUE(c.grants.size() == 1 && c.grants[0].rfind("remove_ads ", 0) == 0);

    // The store cannot start: the flag kept in the prefs file holds.
    Restart();
    net->SetOnline(false);
    auto& offline = StartListening();
    EXPECT_FALSE(offline.IsInitialized());
    EXPECT_TRUE(offline.IsNoAds());
    // Without a store there is no recovery to announce: the kept flag answers IsNoAds, and no
    // change reaches the listener.
    EXPECT_TRUE(noAds.empty());

    // Online again: the restore ends the request and tells no-ads again.
    Restart();
    net->SetOnline(true);
    auto& online = StartListening();
    // The start may already have announced no-ads as a recovery; clearing leaves only what the
    // restore tells.
    noAds.clear();
    std::vector<bool> ended;
    lm::ABaseIapController& base = online;
    // Held in a local so that it lasts through both restores below.
    engine::Connection restored = base.OnRestoreEnded().Connect([&](bool ok) { ended.push_back(ok); });
    online.RestorePurchases();
    // A restore holds the same busy state as a buy until its end is reported.
    EXPECT_TRUE(online.IsBuyingProcess());
    FrameDriver::Steps(2);
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_EQ(noAds, std::vector<bool>{true});
    EXPECT_FALSE(online.IsBuyingProcess());

    // A restore that brings nothing still ends the request.
    net->SetOnline(false);
    online.RestorePurchases();
    FrameDriver::Steps(2);
    // The second restore runs on a started store that has lost its connection, and ends with
    // false.
    EXPECT_EQ(ended, (std::vector<bool>{true, false}));
    EXPECT_FALSE(online.IsBuyingProcess());
}

TEST_F(StoreController, APurchaseWithoutAProductFailsAndTheStoreKeepsIt) {
    auto& c = StartListening();
    st::Purchasing::DeliverUndeclaredPurchase("com.kolbrin.brevondel.gems");
    FrameDriver::Step();
    // The store delivers an id the catalogue does not have, so the failure carries no record and
    // comes as a recovery, since no buy was open.
    EXPECT_EQ(results, std::vector<std::string>{"recovery_process none 7"});
    EXPECT_TRUE(c.grants.empty());
    // Confirming it would close a paid purchase that granted nothing; left unconfirmed, it stays
    // with the store.
    ASSERT_EQ(st::Purchasing::CurrentState().unconfirmed.size(), 1u) << "answered pending";
}

TEST_F(StoreController, ProductRecordsComeFromTheStoreElseTheCatalogue) {
    net->SetOnline(false);
    auto& c = Start();
    auto fromCatalogue = c.GetProductInfo("coins_medium_pack");
    ASSERT_TRUE(fromCatalogue);
    EXPECT_EQ(fromCatalogue->ProductMetadata.priceString, "$2.99");
    EXPECT_EQ(fromCatalogue->ProductDefinition.storeSpecificId, "com.kolbrin.brevondel.medium_coins");
    EXPECT_EQ(c.GetProductInfo("gems"), std::nullopt);
    EXPECT_EQ(c.GetDefaultPriceNum("remove_ads"), 4.99f);
    // The platform has no products before the store starts, so the record above can only come from
    // the catalogue.
    EXPECT_TRUE(platform->GetAllProducts().empty());

    Restart();
    net->SetOnline(true);
    auto& up = Start();
    auto fromStore = up.GetProductInfo("coins_medium_pack");
    ASSERT_TRUE(fromStore);
    // The catalogue entry for this pack sets no title, so a title shows that the record came from
    // the store.
    EXPECT_EQ(fromStore->ProductMetadata.localizedTitle, "350 coins") << "the shipped listing";
    EXPECT_EQ(platform->GetAllProducts().size(), 4u);
}

}  // namespace
