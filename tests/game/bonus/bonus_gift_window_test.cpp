// The bonus gift window with a driven clock and a recording ads controller:
// page one's texts, the watched ad's coins and page two's countdown (an hour
// after the last gift, or to midnight after the day's last), a double tap,
// a cancelled or failed ad, the close button's balance at once and the
// collect's coin flight, each way out running the opener's action once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/canvas/graphics/Text.h"
#include "engine/routine/Routine.h"
#include "game/bonus/BonusGiftWindow.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/economy/RewardsAfterShopLogic.h"
#include "game/economy/ShopContainer.h"
#include "runtime/CoroutineManager.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "ui/popups/OopsWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::BonusGiftWindow;
using Client::CurrencyType;
using Client::Scripts::RewardsAfterShopLogic;
using lm::DateTime;
using lmtest::FrameDriver;
using H = lmtest::GameWindowsHarness;

// 2025-06-15 15:06:40 UTC.
constexpr std::time_t kNow = 1'750'000'000;

// The opener's action is stood in for by two fields: closed counts its runs, and openWhenClosed
// keeps whether the window was still on the stack at that moment. The flag starts true, so
// expecting false also proves that the action ran.
class BonusGift : public ::testing::Test {
protected:
    // The tests compare whole English texts, and the pinned clock gives the same span to midnight
    // on each run.
    void SetUp() override {
        lmtest::UseEnglishTable();
        FrameDriver::SetClock(std::chrono::system_clock::from_time_t(kNow));
        // With this off, an ad request waits in pendingReward until Answer ends it, so a test can
        // act while the ad is still up.
        h.Ads().answerShowsAtOnce = false;
    }
    BonusGiftWindow* Open() {
        auto* w = h.Windows().OpenWindow<BonusGiftWindow>();
        w->Initialize([this] {
            ++closed;
            openWhenClosed = h.Windows().IsOpened<BonusGiftWindow>();
        });
        H::Settle();
        return w;
    }
    std::string Text(BonusGiftWindow* w, const char* path) const {
        return w->GetObject().Find(path)->GetComponent<engine::Text>()->text();
    }
    bool Shown(BonusGiftWindow* w, const char* path) const { return w->GetObject().Find(path)->ActiveInHierarchy(); }
    // Counts the recorded calls that match this text exactly, placement included; requests add up
    // over the whole test.
    int Requests() const {
        return static_cast<int>(std::count(h.Ads().calls.begin(), h.Ads().calls.end(),
                                           "ShowRewardedOrInter bonus_gift_rewarded"));
    }
    // The pending ad ends with this result.
    void Answer(lm::RewardResult result) {
        // A failed ASSERT leaves this helper, not the calling test, which would go on with no ad
        // answered.
        ASSERT_TRUE(h.Ads().pendingReward);
        // The slot is emptied before the call, so a request made from inside the answer is kept,
        // and a second Answer without a new request fails above.
        auto answer = std::exchange(h.Ads().pendingReward, nullptr);
        answer(result);
        H::Settle();
    }
    // False reads the stored balance and true the one on show; the two differ between the ad's
    // payment and the collect.
    int Coins(bool visible) const { return h.Wallet().GetCurrencyCount(CurrencyType::Coin, visible); }

    H h;
    int closed = 0;
    bool openWhenClosed = true;
};

TEST_F(BonusGift, PageOneOffersTheRemoteCountForAnAd) {
    RewardsAfterShopLogic::SetCountRewardsForToday(3);
    BonusGiftWindow* w = Open();
    EXPECT_EQ(Text(w, "Panel/Page1/Description"), "Gifts left today: 3");
    EXPECT_EQ(Text(w, "Panel/Page1/Take/Label"), "Get 20");
    EXPECT_TRUE(Shown(w, "Panel/Page1"));
    EXPECT_FALSE(Shown(w, "Panel/Page2"));
    EXPECT_EQ(h.Events().back(), "bonus_gift_popup_show");
}

struct CountdownCase {
    const char* name;
    int countBefore;          // the day's gifts left before this one
    double secondsLater;      // clock moved after the ad paid
    const char* description;  // page two's text then
};

// From 15:06:40 to midnight is 8 h 53 min 20 s, hence "08h 53m" at once and 20 s left after 8 h 53
// min. With gifts left the span is 3600 s, so 59 min 30 s later 30 s remain.
TEST_F(BonusGift, AWatchedAdPaysAndCountsDownToTheNextGift) {
    // 15:06:40 now: the next gift an hour after this one, or at midnight after the day's last.
    const CountdownCase cases[] = {
        {"gifts left", 3, 0, "Gifts left today: 2. Next gift in 01h 00m"},
        {"gifts left, later", 3, 59 * 60 + 30, "Gifts left today: 2. Next gift in 00m 30s"},
        {"the day's last", 1, 0, "New gifts in 08h 53m"},
        {"the day's last, later", 1, 8 * 3600 + 53 * 60, "New gifts in 00m 20s"},
    };
    // Read once and carried through the loop: the wallet is shared by the cases, so the stored
    // balance grows by 20 in each.
    int coins = Coins(false);
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before moved the clock and used up a gift, so the clock, the last gift's time
        // and the count are all put back before the window opens.
        FrameDriver::SetClock(std::chrono::system_clock::from_time_t(kNow));
        RewardsAfterShopLogic::SetLastWatchedTime(DateTime::MinValue());
        RewardsAfterShopLogic::SetCountRewardsForToday(c.countBefore);
        closed = 0;
        BonusGiftWindow* w = Open();
        h.Wallet().UpdateVisible(CurrencyType::Coin);
        // The baseline for the shown balance, taken after UpdateVisible so that coins from an
        // earlier case are not mistaken for this one's.
        const int visible = Coins(true);
        H::Press(w, "Panel/Page1/Take");
        Answer(lm::RewardResult::Finished);
        coins += 20;
        EXPECT_EQ(Coins(false), coins);
        EXPECT_EQ(Coins(true), visible) << "shown when collected";
        EXPECT_EQ(RewardsAfterShopLogic::CountRewardsForToday(), c.countBefore - 1);
        EXPECT_TRUE(Shown(w, "Panel/Page2"));
        EXPECT_EQ(Text(w, "Panel/Page2/Coins"), "+20");
        // Moving the clock alone leaves the label as it was; the frames after it let the countdown
        // rewrite the text. The exact "00m 30s" also shows that running frames does not itself
        // move this clock.
        FrameDriver::AdvanceClock(c.secondsLater);
        FrameDriver::RunFor(1.05);
        EXPECT_EQ(Text(w, "Panel/Page2/Description"), c.description);
        H::Press(w, "Panel/Close");
        H::Settle();
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(BonusGift, ACountdownThatEndsStopsRefreshing) {
    RewardsAfterShopLogic::SetCountRewardsForToday(3);
    BonusGiftWindow* w = Open();
    H::Press(w, "Panel/Page1/Take");
    Answer(lm::RewardResult::Finished);
    // With gifts left the wait is an hour, so 3600 s lands exactly on its end. The later 600 s and
    // two more seconds of frames would change the text if a refresh were still running.
    FrameDriver::AdvanceClock(3600);
    FrameDriver::RunFor(1.05);
    EXPECT_FALSE(w->IsWorkCoroutine());
    const std::string last = Text(w, "Panel/Page2/Description");
    FrameDriver::AdvanceClock(600);
    FrameDriver::RunFor(2.1);
    EXPECT_EQ(Text(w, "Panel/Page2/Description"), last);
}

TEST_F(BonusGift, ADoubleTapAsksForOneAd) {
    BonusGiftWindow* w = Open();
    H::Press(w, "Panel/Page1/Take");
    H::Press(w, "Panel/Page1/Take");
    // Calls the handler directly, past the button, so the refusal has to come from the window's
    // own busy state. The ad is still pending here, which is what keeps that state on.
    w->OnClickReward();
    EXPECT_EQ(Requests(), 1);
    EXPECT_TRUE(w->IsBuying());
}

TEST_F(BonusGift, ACancelledAdReturnsToPageOneAndAFailedOneOffersARetry) {
    BonusGiftWindow* w = Open();
    const int coins = Coins(false);
    H::Press(w, "Panel/Page1/Take");
    Answer(lm::RewardResult::Canceled);
    EXPECT_FALSE(w->IsBuying());
    EXPECT_TRUE(Shown(w, "Panel/Page1"));
    // Cancelling is the player's choice and brings up no error window, unlike the two failures
    // below.
    EXPECT_FALSE(h.Windows().IsOpened<lm::OopsWindow>());

    // Requests by now: the cancelled one, this one, then the retry, which makes three. The tap at
    // the end is the fourth and shows that closing the error window frees the button.
    H::Press(w, "Panel/Page1/Take");
    Answer(lm::RewardResult::NotReady);
    auto* oops = dynamic_cast<lm::OopsWindow*>(h.Windows().TopWindow());
    ASSERT_NE(oops, nullptr);
    H::Press(oops, "Panel/TryAgain");
    H::Settle();
    EXPECT_EQ(Requests(), 3) << "the retry asked again";
    Answer(lm::RewardResult::NoInternet);
    // Looked up again, because the earlier pointer belongs to the window whose retry was pressed.
    oops = dynamic_cast<lm::OopsWindow*>(h.Windows().TopWindow());
    ASSERT_NE(oops, nullptr);
    H::Press(oops, "Panel/Close");
    H::Settle();
    EXPECT_FALSE(w->IsBuying());
    EXPECT_TRUE(Shown(w, "Panel/Page1"));
    EXPECT_EQ(Coins(false), coins) << "no gift without a watched ad";
    H::Press(w, "Panel/Page1/Take");
    EXPECT_EQ(Requests(), 4) << "taps are taken again";
}

TEST_F(BonusGift, CloseShowsTheCoinsAtOnceAndCollectFliesThemIn) {
    struct Case {
        const char* button;
        const char* action;
        bool visibleAtOnce;
    };
    const Case cases[] = {{"Panel/Close", "close", true}, {"Panel/Page2/Collect", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        closed = 0;
        BonusGiftWindow* w = Open();
        h.Wallet().UpdateVisible(CurrencyType::Coin);
        const int before = Coins(true);
        H::Press(w, "Panel/Page1/Take");
        Answer(lm::RewardResult::Finished);
        H::Press(w, c.button);
        // Checked before any frame runs after the press: the window has already left the stack,
        // and the shown balance has jumped for the close button but not yet for the collect.
        EXPECT_FALSE(h.Windows().IsOpened<BonusGiftWindow>()) << "off the stack at once";
        EXPECT_EQ(Coins(true), c.visibleAtOnce ? before + 20 : before);
        H::Settle();
        // After settling, both ways end at the same shown balance; the collect merely gets there
        // later, when its flight is done.
        EXPECT_EQ(Coins(true), before + 20);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(openWhenClosed);
        if (*c.action) {
            EXPECT_EQ(h.Events().back(), std::string("bonus_gift_popup_action action=") + c.action);
        }
        // More frames after the end, to catch an action that runs a second time late.
        H::Settle();
        EXPECT_EQ(closed, 1) << "once";
    }
}

TEST_F(BonusGift, RefusingClosesWithTheOpenersActionAndTheCountdownRunsOnTheWindow) {
    RewardsAfterShopLogic::SetCountRewardsForToday(3);
    BonusGiftWindow* w = Open();
    H::Press(w, "Panel/Page1/Take");
    // Taken while the ad is pending, before the countdown exists, so an equal count afterwards
    // means that the countdown was started elsewhere.
    const std::size_t shared = lm::CoroutineManager::Instance()->RunningCount();
    Answer(lm::RewardResult::Finished);
    EXPECT_TRUE(w->IsWorkCoroutine());
    EXPECT_EQ(lm::CoroutineManager::Instance()->RunningCount(), shared) << "not on the shared host";
    ASSERT_NE(w->GetComponent<engine::RoutineHost>(), nullptr);
    EXPECT_EQ(w->GetComponent<engine::RoutineHost>()->RunningCount(), 1u);
    // The window is destroyed some time after it closes, so it is watched through a weak
    // reference. At 0.4 s it must still exist with its countdown already stopped, which shows that
    // hiding ends the routine and not the destruction.
    engine::Weak<BonusGiftWindow> weak(w);
    H::Press(w, "Panel/Close");
    FrameDriver::RunFor(0.4);  // hidden, not yet destroyed
    ASSERT_NE(weak.Get(), nullptr);
    EXPECT_FALSE(weak->IsWorkCoroutine());
    H::Settle();

    BonusGiftWindow* again = Open();
    H::Press(again, "Panel/Page1/No");
    H::Settle();
    // Nothing resets the counter in this test: one run came from closing the first window and one
    // from refusing in the second.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(h.Events().back(), "bonus_gift_popup_action action=no");
}

}  // namespace
