// The out-of-coins window against a recording ads controller and a recording
// store: every rewarded-ad result (the watched one adds the coins, stored and
// shown, and closes; a cancelled one leaves the window waiting; the failures
// open the oops window, whose retry asks again and whose close gives the
// window back) and the purchase (online it goes to the store under the
// window's placement and logs no "buy"; offline it logs "buy" and opens the
// oops window).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/economy/ShopContainer.h"
#include "monetisation/store/StoreManager.h"
#include "support/GameWindowsHarness.h"
#include "support/RecordingStore.h"
#include "ui/popups/OopsWindow.h"
#include "ui/windows/NotEnoughCoinsWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using lm::NotEnoughCoinsWindow;
using lm::OopsWindow;
using lm::RewardResult;
using Client::CurrencyType;
using H = lmtest::GameWindowsHarness;
using Strings = std::vector<std::string>;

using lmtest::RecordingStore;

// The connectivity and the store are installed globally, not handed to the window, so SetUp and
// TearDown must stay a pair. The tests steer both fakes through the pointers kept here.
class NotEnoughCoins : public ::testing::Test {
protected:
    void SetUp() override {
        lmtest::UseEnglishTable();
        engine::native::SetConnectivity(net);
        // The price has to be in the store before a window opens, since the buy button shows it.
        store->prices["coins_small_pack"] = "$0.99";
        lm::StoreManager::Initialize(store);
        startCoins = h.Wallet().GetCurrencyCount(CurrencyType::Coin, false);
    }
    // Takes both fakes out again, so that later tests in the same process do not run against this
    // fixture's store or network state.
    void TearDown() override {
        lm::StoreManager::Initialize(nullptr);
        engine::native::SetConnectivity(nullptr);
    }
    NotEnoughCoinsWindow* Open() {
        auto* w = h.Windows().OpenWindow<NotEnoughCoinsWindow>();
        w->Initialize();
        H::Settle();
        return w;
    }
    bool IsOpen() const { return h.Windows().IsOpened<NotEnoughCoinsWindow>(); }
    // Tells whether the window's CanvasGroup catches taps; it should be off while a purchase runs
    // or an oops window is up.
    static bool TakesInput(NotEnoughCoinsWindow* w) {
        return w->GetObject().GetComponent<engine::CanvasGroup>()->blocksRaycasts();
    }
    int Stored() const { return h.Wallet().GetCurrencyCount(CurrencyType::Coin, false); }
    int Shown() const { return h.Wallet().GetCurrencyCount(CurrencyType::Coin, true); }
    Strings Actions() const { return h.EventsFrom("out_of_coins_popup_show"); }
    // The rewarded shows asked of the ads controller.
    Strings AdsShown() const {
        Strings out;
        // Keeps the calls whose name starts with ShowRewarded, so other calls recorded by the ads
        // controller do not disturb the count.
        for (const std::string& call : h.Ads().calls)
            if (call.rfind("ShowRewarded", 0) == 0) out.push_back(call);
        return out;
    }
    OopsWindow* Oops() const {
        // Searches all the open windows, not just the top one, and gives null when there is no
        // oops window.
        for (lm::BaseWindow* w : h.Windows().Windows())
            if (auto* oops = dynamic_cast<OopsWindow*>(w)) return oops;
        return nullptr;
    }

    H h;
    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
    int startCoins = 0;
};

TEST_F(NotEnoughCoins, TheButtonsShowThePackPriceAndTheRemoteRewardCount) {
    NotEnoughCoinsWindow* w = Open();
    // The path must exist and carry a Text, as nothing here checks for null.
    auto text = [w](const char* path) { return w->GetObject().Find(path)->GetComponent<engine::Text>()->text(); };
    EXPECT_EQ(text("Panel/Buy/Price"), "$0.99");
    // The 100 is the pack's amount, which the purchase test finds again in the source sent to the
    // store. The 10 below is what a watched ad adds in the reward test.
    EXPECT_EQ(text("Panel/Buy/Title"), "Buy 100");
    EXPECT_EQ(text("Panel/Reward/Title"), "Get 10 free");
    EXPECT_EQ(Actions(), Strings{"out_of_coins_popup_show"});
}

TEST_F(NotEnoughCoins, EveryRewardResult) {
    const std::string show = "out_of_coins_popup_show", ads = "out_of_coins_popup_action action=ads",
                      close = "out_of_coins_popup_action action=close", oops = "no_connection_show",
                      retry = "no_connection_action action=try_again", oopsClose = "no_connection_action action=close";
    // What the round does with the oops window; Nothing also states that none may open.
    enum class Then { Nothing, OopsRetry, OopsClose };
    struct Case {
        RewardResult result;
        Then then;
        int granted;      // coins added, stored and shown
        bool stillOpen;
        int adsAsked;
        Strings actions;  // from the show on, ss_value_get included
    };
    const Case cases[] = {
        {RewardResult::Finished, Then::Nothing, 10, false, 1, {show, ads, "ss_value_get", close}},
        {RewardResult::Canceled, Then::Nothing, 0, true, 1, {show, ads}},
        {RewardResult::DisabledVideo, Then::OopsClose, 0, true, 1, {show, ads, oops, oopsClose}},
        {RewardResult::NotReady, Then::OopsClose, 0, true, 1, {show, ads, oops, oopsClose}},
        {RewardResult::NoInternet, Then::OopsClose, 0, true, 1, {show, ads, oops, oopsClose}},
        {RewardResult::NoRewardNoInter, Then::OopsClose, 0, true, 1, {show, ads, oops, oopsClose}},
        // The retry asks again; this time the ad is watched.
        {RewardResult::NoInternet, Then::OopsRetry, 10, false, 2, {show, ads, oops, retry, ads, "ss_value_get", close}},
        {RewardResult::NotReady, Then::OopsRetry, 10, false, 2, {show, ads, oops, retry, ads, "ss_value_get", close}},
    };
    // The wallet is shared by the rounds, so each one compares with the count taken at its start.
    // The calls are cleared, which makes adsAsked a total for the round.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.result) << " then " << static_cast<int>(c.then));
        h.Ads().calls.clear();
        h.Ads().rewardResult = c.result;
        const int stored = Stored();
        NotEnoughCoinsWindow* w = Open();
        H::Tap(w, "Panel/Reward");
        if (c.then == Then::Nothing) {
            EXPECT_EQ(Oops(), nullptr);
        } else {
            // Has to be an ASSERT, because the window found here is tapped a few lines on.
            ASSERT_NE(Oops(), nullptr) << "a failed ad offers a retry";
            EXPECT_FALSE(TakesInput(w)) << "the window waits under the oops window";
            // Set for both answers, but used only if the retry asks for another ad. After a close
            // the round must still end with 0 coins and one request.
            h.Ads().rewardResult = RewardResult::Finished;
            H::Settle();
            H::Tap(Oops(), c.then == Then::OopsRetry ? "Panel/TryAgain" : "Panel/Close");
        }
        H::Settle();
        EXPECT_EQ(Stored() - stored, c.granted);
        // Unlike the gift windows, this one has no flight of coins to wait for: stored and shown
        // agree as soon as the round has settled.
        EXPECT_EQ(Shown(), Stored()) << "the counter shows the new coins at once";
        EXPECT_EQ(IsOpen(), c.stillOpen);
        // Builds adsAsked copies of the same call, so a retry expects two identical entries and
        // nothing else.
        EXPECT_EQ(AdsShown(), Strings(c.adsAsked, "ShowRewardedOrInter out_of_coins"));
        EXPECT_EQ(Actions(), c.actions);
        if (c.stillOpen) {
            EXPECT_TRUE(TakesInput(w));
            EXPECT_FALSE(w->IsBuying()) << "the window takes a new request";
            // The next round needs the window closed. Its actions were compared above, so the
            // close logged by this tap is not part of the expected list.
            H::Tap(w, "Panel/Close");
            H::Settle();
        }
        EXPECT_FALSE(h.Windows().IsOpened<NotEnoughCoinsWindow>());
    }
    // Three of the rounds pay 10 each: the ad watched at once and the two retries. The other five
    // add nothing.
    EXPECT_EQ(Stored(), startCoins + 30);
}

// The ad and the purchase share one busy state: while the ad is unanswered, neither a second ad
// nor a purchase starts. The handlers are called directly to get past the blocked taps.
TEST_F(NotEnoughCoins, ASecondRequestWhileOneRunsIsIgnored) {
    h.Ads().answerShowsAtOnce = false;
    NotEnoughCoinsWindow* w = Open();
    w->OnRewardBtnClick();
    w->OnRewardBtnClick();
    w->OnClickBuyByMoney();
    EXPECT_EQ(AdsShown(), Strings{"ShowRewardedOrInter out_of_coins"});
    EXPECT_TRUE(store->purchases.empty());
    // The held answer ends the request, and the same purchase call that was ignored before now
    // reaches the store.
    h.Ads().pendingReward(RewardResult::Canceled);
    w->OnClickBuyByMoney();
    EXPECT_EQ(store->purchases.size(), 1u);
}

TEST_F(NotEnoughCoins, ThePurchase) {
    const std::string show = "out_of_coins_popup_show", buy = "out_of_coins_popup_action action=buy",
                      close = "out_of_coins_popup_action action=close", oops = "no_connection_show",
                      retry = "no_connection_action action=try_again", oopsClose = "no_connection_action action=close";
    // Success and Failure are the store's replies when online; the other two are the player's
    // answers to the oops window when offline.
    enum class Answer { Success, Failure, OopsClose, OopsRetryOnline };
    struct Case {
        const char* name;
        bool online;
        Answer answer;
        bool stillOpen;
        size_t purchases;
        Strings actions;
    };
    const Case cases[] = {
        {"online success", true, Answer::Success, false, 1, {show, close}},
        {"online failure", true, Answer::Failure, true, 1, {show}},
        {"offline, oops closed", false, Answer::OopsClose, true, 0, {show, buy, oops, oopsClose}},
        // Online at the retry: the store records that purchase, the window no "buy".
        {"offline, retried online", false, Answer::OopsRetryOnline, false, 1, {show, buy, oops, retry, close}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->purchases.clear();
        // Set in each round, because the retry round switches the network on halfway.
        net->SetOnline(c.online);
        const int stored = Stored();
        NotEnoughCoinsWindow* w = Open();
        H::Tap(w, "Panel/Buy");
        if (c.online) {
            ASSERT_EQ(store->purchases.size(), 1u);
            EXPECT_FALSE(TakesInput(w)) << "no input while the store works";
            EXPECT_TRUE(w->IsBuying());
            // The test plays the store's part: the purchase stays open, with input blocked, until
            // this callback reports how it ended.
            store->purchases.back().onBought(c.answer == Answer::Success);
        } else {
            EXPECT_TRUE(store->purchases.empty());
            ASSERT_NE(Oops(), nullptr);
            H::Settle();
            if (c.answer == Answer::OopsRetryOnline) {
                // The network returns before the retry is tapped, so the repeated purchase goes to
                // the store and does not open another oops window.
                net->SetOnline(true);
                H::Tap(Oops(), "Panel/TryAgain");
                H::Settle();
                ASSERT_EQ(store->purchases.size(), 1u) << "the retry buys again";
                store->purchases.back().onBought(true);
            } else {
                H::Tap(Oops(), "Panel/Close");
            }
        }
        H::Settle();
        EXPECT_EQ(store->purchases.size(), c.purchases);
        // A direct purchase and a retried one must look the same to the store: same product,
        // placement, sink and source. With no purchase the loop checks nothing, and the count
        // above covers that.
        for (const auto& p : store->purchases) {
            EXPECT_EQ(p.product, "coins_small_pack");
            EXPECT_EQ(p.placement, "not_enough_coins_popup");
            EXPECT_EQ(p.sink, lm::BuyProductSink("coins", "coins_small_pack").ToJsonText());
            EXPECT_EQ(p.sources, lm::BuyProductSource("coins", "coins_small_pack", "unit", 100).ToJsonText());
        }
        EXPECT_EQ(Stored(), stored) << "the store's product handling grants the coins, not the window";
        EXPECT_EQ(IsOpen(), c.stillOpen);
        EXPECT_EQ(Actions(), c.actions);
        // A failed purchase or a dismissed oops window must leave the window ready for another
        // try. It is then closed by hand so that the next round opens a new one.
        if (c.stillOpen) {
            EXPECT_TRUE(TakesInput(w));
            EXPECT_FALSE(w->IsBuying());
            H::Tap(w, "Panel/Close");
            H::Settle();
        }
    }
}

}  // namespace
