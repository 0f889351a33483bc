// The free-coins and special-gift pop-ups, the gift box and the gift bar:
// what each rewarded-ad result does to the wallet (stored and visible coins),
// the pages and the analytics order; the oops window's retry and close; the
// busy guard; the special gift's draw between its bounds in either order;
// the bar's text, fill part and fill animation; the box's opening and reset.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "engine/di/Scope.h"
#include "runtime/SessionManager.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/economy/ShopContainer.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "ui/popups/OopsWindow.h"
#include "ui/windows/FreeGemsWindow.h"
#include "ui/windows/GiftOpeningAnimator.h"
#include "ui/windows/GiftProgressView.h"
#include "ui/windows/SpecialGiftWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::CurrencyType;
using lm::RewardResult;
using lmtest::FrameDriver;
using H = lmtest::GameWindowsHarness;
using Strings = std::vector<std::string>;

// The object at the path must carry a Text. A path that finds nothing comes back as "(missing
// ...)" instead of a null access, so the failed comparison prints the wrong path.
std::string TextOf(lm::BaseWindow* w, const char* path) {
    engine::Object* o = w->GetObject().Find(path);
    return o ? o->GetComponent<engine::Text>()->text() : "(missing " + std::string(path) + ")";
}
// False covers both an object that is switched off, itself or through a parent, and a path that
// finds nothing. A false result alone does not prove that the path exists.
bool ActiveAt(lm::BaseWindow* w, const char* path) {
    engine::Object* o = w->GetObject().Find(path);
    return o && o->ActiveInHierarchy();
}
// Reads the raycast flag of the window's own CanvasGroup, which the tests expect to be off while a
// box opens or an oops window waits for its answer.
bool ContentTakesTaps(lm::BaseWindow* w) { return w->GetComponent<engine::CanvasGroup>()->blocksRaycasts(); }

// The analytics events from the last one that starts so on, with the action
// of action events and the source of grants.
Strings Journal(const H& h, const std::string& first) {
    // Both lists are indexed by the same i below, so they must hold one entry per event, in the
    // same order.
    const Strings actions = h.Events("action");
    const Strings sources = h.Events("source");
    // Starting at the end means that a prefix matching no event gives an empty list, not the whole
    // history.
    std::size_t from = actions.size();
    // The loop runs on after a match, so the last match wins. With show, get, show, close and the
    // prefix "show", from ends at 2 and the result is show, close. Tests that reopen a window in a
    // loop thus see the current round only.
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].rfind(first, 0) == 0) from = i;
    Strings out;
    for (std::size_t i = from; i < actions.size(); ++i)
        out.push_back(actions[i].rfind("ss_value_get", 0) == 0 ? sources[i] : actions[i]);
    return out;
}
// Counts exact matches over all the calls recorded so far. A test that loops must either compare
// with a count taken earlier or clear the list between rounds.
long Asked(const H& h, const std::string& call) { return std::count(h.Ads().calls.begin(), h.Ads().calls.end(), call); }
// Gives null when no oops window is open and also when one is open but is not on top, so a
// non-null result says that it covers the window under test.
lm::OopsWindow* OpenOops(const H& h) {
    return h.Windows().IsOpened<lm::OopsWindow>() ? dynamic_cast<lm::OopsWindow*>(h.Windows().TopWindow()) : nullptr;
}
// The text is compared character by character with the logged source, so the key order, the
// missing spaces and the unquoted amount all matter.
std::string Grant(const std::string& product, int amount) {
    return "ss_value_get source={\"ResourceType\":\"coins\",\"ProductId\":\"" + product +
           "\",\"Currency\":\"unit\",\"Amount\":" + std::to_string(amount) + "}";
}

// "+n" (through fmt: g++ 12 misreads a "+" concatenation in the release build).
std::string Plus(int n) { return fmt::format("+{}", n); }

// The wallet's two counts for coins: stored changes when a reward is granted, visible follows when
// the flying coins land. The defaulted comparison lets one EXPECT_EQ check both.
struct Coins {
    int stored;
    int visible;
    bool operator==(const Coins&) const = default;
};
// Lets gtest print both counts when a comparison of Coins fails.
std::ostream& operator<<(std::ostream& os, const Coins& c) {
    return os << "{stored " << c.stored << ", visible " << c.visible << "}";
}
// The last argument of GetCurrencyCount picks the count: false for the stored one, true for the
// visible one.
Coins CoinsOf(H& h) {
    return {h.Wallet().GetCurrencyCount(CurrencyType::Coin, false), h.Wallet().GetCurrencyCount(CurrencyType::Coin, true)};
}

// Labels the rounds of the result loops in SCOPED_TRACE. The return after the switch serves a
// value that matches no case.
const char* Name(RewardResult r) {
    switch (r) {
        case RewardResult::Finished: return "Finished";
        case RewardResult::Canceled: return "Canceled";
        case RewardResult::NotReady: return "NotReady";
        case RewardResult::NoInternet: return "NoInternet";
        case RewardResult::DisabledVideo: return "DisabledVideo";
        case RewardResult::NoRewardNoInter: return "NoRewardNoInter";
    }
    return "?";
}
// The results after which both gift windows open the oops window. Canceled is left out because it
// grants nothing and opens nothing, so the tests list it as a case of its own.
const RewardResult kFailures[] = {RewardResult::NotReady, RewardResult::NoInternet, RewardResult::DisabledVideo,
                                  RewardResult::NoRewardNoInter};

// ---- free coins

class FreeCoins : public ::testing::Test {
protected:
    // The last pop-up is stored as the special gift first, so finding FreeGems there later proves
    // that opening the window wrote it.
    void SetUp() override {
        lmtest::UseEnglishTable();
        Client::AppData::SetLastGiftPopUp(Client::GiftPopUpType::SpecialGift);
        start = CoinsOf(h);
    }
    // The callback notes whether the window still counts as open at the moment it runs. Settle
    // comes before the return, so the tests tap a window that has finished opening.
    lm::FreeGemsWindow* Open() {
        auto* w = h.Windows().OpenWindow<lm::FreeGemsWindow>();
        w->Initialize([this] {
            ++closed;
            openWhenClosed = h.Windows().IsOpened<lm::FreeGemsWindow>();
        });
        H::Settle();
        return w;
    }
    // The 40 set here is the amount the tests expect in the offer text, the "+40" of the second
    // page, the wallet and the grant event.
    H h{{{"free_coins_count", "40"}}};
    Coins start{};
    int closed = 0;
    // Starts as true so that a callback that never ran fails the EXPECT_FALSE on it.
    bool openWhenClosed = true;
};

TEST_F(FreeCoins, OpeningShowsTheOfferAndRemembersThePopUp) {
    auto* w = Open();
    EXPECT_EQ(TextOf(w, "Panel/Page1/Coins"), "40");
    EXPECT_EQ(TextOf(w, "Panel/Page1/Description"), "Watch a short video and get 40 coins");
    EXPECT_TRUE(ActiveAt(w, "Panel/Page1"));
    EXPECT_FALSE(ActiveAt(w, "Panel/Page2"));
    // The counter stays transparent until Collect is tapped.
    EXPECT_EQ(w->GetObject().Find("CoinsCounter")->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    EXPECT_EQ(Client::AppData::LastGiftPopUp(), Client::GiftPopUpType::FreeGems);
    // The default of -1 keeps a key that was never written apart from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lgs", -1), 0);
    EXPECT_EQ(Journal(h, "free_coins_popup_show"), Strings{"free_coins_popup_show"});
}

// One wallet and one list of ad calls serve all the rounds, so each round measures gains and
// requests against values taken just before its tap.
TEST_F(FreeCoins, EachAdResult) {
    struct Case {
        RewardResult result;
        int storedGain;
        bool page2;
        bool oops;
    };
    // Finished is the one result that pays and turns to the second page; Canceled leaves the first
    // page up, with the window free for another try.
    std::vector<Case> cases{{RewardResult::Finished, 40, true, false}, {RewardResult::Canceled, 0, false, false}};
    for (RewardResult f : kFailures) cases.push_back({f, 0, false, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.result));
        h.Ads().rewardResult = c.result;
        auto* w = Open();
        const Coins before = CoinsOf(h);
        const long asked = Asked(h, "ShowRewardedOrInter free_gems");
        H::Tap(w, "Panel/Page1/Watch");
        EXPECT_EQ(Asked(h, "ShowRewardedOrInter free_gems"), asked + 1);
        // For Finished the pair goes from {s, v} to {s + 40, v}: the grant is stored at once,
        // while the visible count waits for Collect.
        EXPECT_EQ(CoinsOf(h), (Coins{before.stored + c.storedGain, before.visible})) << "visible waits for the flight";
        EXPECT_EQ(ActiveAt(w, "Panel/Page2"), c.page2);
        EXPECT_EQ(h.Windows().IsOpened<lm::OopsWindow>(), c.oops);
        EXPECT_EQ(w->IsBuying(), c.oops) << "busy until the oops window is answered";
        EXPECT_EQ(OpenOops(h) != nullptr, c.oops);
        EXPECT_EQ(ContentTakesTaps(w), !c.oops);
        // The tap is logged before the ad's outcome, so the action comes first and the grant or
        // the oops window's show follows it.
        Strings expected{"free_coins_popup_action action=get"};
        if (c.storedGain) expected.push_back(Grant("free_coins_rewarded", 40));
        if (c.oops) expected.push_back("no_connection_show");
        EXPECT_EQ(Journal(h, "free_coins_popup_action"), expected);
        // Both the gift window and a possible oops window must be gone before the next round, or
        // IsOpened and the tap would meet leftovers of this one.
        H::Settle();
        h.Windows().CloseAllFast();
        H::Settle();
    }
}

TEST_F(FreeCoins, CollectFliesTheCoinThenTheVisibleCountCatchesUpAndTheWindowCloses) {
    auto* w = Open();
    H::Tap(w, "Panel/Page1/Watch");
    EXPECT_EQ(TextOf(w, "Panel/Page2/Coins"), "+40");
    H::Tap(w, "Panel/Page2/Collect");
    // The button goes away with the first tap, so the same win cannot be collected twice by
    // tapping.
    EXPECT_FALSE(ActiveAt(w, "Panel/Page2/Collect"));
    EXPECT_EQ(w->GetObject().Find("CoinsCounter")->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    // The steps add up to 0.9 s. At 0.8 s the coin is still flying and the visible count must be
    // the old one; the next 0.2 s reach 1.0 s, past the landing.
    FrameDriver::RunFor(0.8);  // 0.2 + 0.2 + 0.5 s less a little
    EXPECT_EQ(CoinsOf(h), (Coins{start.stored + 40, start.visible}));
    FrameDriver::RunFor(0.2);
    EXPECT_EQ(CoinsOf(h), (Coins{start.stored + 40, start.stored + 40}));
    H::Settle();
    EXPECT_FALSE(h.Windows().IsOpened<lm::FreeGemsWindow>());
    // Exactly one call is expected, and it must come after the window has left the manager's list,
    // which openWhenClosed recorded.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(openWhenClosed);
    EXPECT_EQ(Journal(h, "free_coins_popup_show"),
              (Strings{"free_coins_popup_show", "free_coins_popup_action action=get", Grant("free_coins_rewarded", 40),
                       "free_coins_popup_action action=collect"}));
}

// Leaving by Back still runs the close callback once and logs a close action, but neither an ad
// request nor a grant may show up in the wallet or the journal.
TEST_F(FreeCoins, BackBeforeWatchingGrantsNothing) {
    auto* w = Open();
    H::Tap(w, "Panel/Back");
    H::Settle();
    EXPECT_FALSE(h.Windows().IsOpened<lm::FreeGemsWindow>());
    EXPECT_EQ(CoinsOf(h), start);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Journal(h, "free_coins_popup_show"),
              (Strings{"free_coins_popup_show", "free_coins_popup_action action=close"}));
}

TEST_F(FreeCoins, TheOopsWindowsRetryAsksAgainAndItsCloseHandsTheWindowBack) {
    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "close");
        h.Ads().rewardResult = RewardResult::NoInternet;
        auto* w = Open();
        H::Tap(w, "Panel/Page1/Watch");
        lm::OopsWindow* oops = OpenOops(h);
        ASSERT_NE(oops, nullptr);
        // The oops window has to finish opening before its button is pressed.
        H::Settle();
        // The next ad would succeed in both rounds. Only the retry asks for it, so a second page
        // after Close would mean that closing had asked for an ad too.
        h.Ads().rewardResult = RewardResult::Finished;
        H::Press(oops, retry ? "Panel/TryAgain" : "Panel/Close");
        H::Settle();
        // The list is cleared at the end of each round, so these are plain totals: the failed
        // request plus the retried one make 2, the failed one alone makes 1.
        EXPECT_EQ(Asked(h, "ShowRewardedOrInter free_gems"), retry ? 2 : 1);
        EXPECT_EQ(ActiveAt(w, "Panel/Page2"), retry);
        // In both rounds the window ends up free again: after the retry because the ad was
        // answered, after the close because the oops window handed control back.
        EXPECT_FALSE(w->IsBuying());
        EXPECT_TRUE(ContentTakesTaps(w));
        h.Windows().CloseAllFast();
        H::Settle();
        h.Ads().calls.clear();
    }
}

// The ad's answer is held back, which keeps the first request running. The handler is called
// directly, so the second call reaches the busy check itself and is not stopped by blocked taps.
TEST_F(FreeCoins, AWatchWhileTheAdRunsAsksNoSecondAd) {
    h.Ads().answerShowsAtOnce = false;
    auto* w = Open();
    w->OnClickReward();
    w->OnClickReward();
    EXPECT_EQ(Asked(h, "ShowRewardedOrInter free_gems"), 1);
    ASSERT_TRUE(h.Ads().pendingReward);
    // Answering by hand ends the request. The third click then gets through, which shows that the
    // guard is lifted and does not block for good.
    h.Ads().pendingReward(RewardResult::Canceled);
    EXPECT_FALSE(w->IsBuying());
    w->OnClickReward();
    EXPECT_EQ(Asked(h, "ShowRewardedOrInter free_gems"), 2);
}

// ---- special gift

class SpecialGift : public ::testing::Test {
protected:
    void SetUp() override {
        lmtest::UseEnglishTable();
        start = CoinsOf(h);
    }
    lm::SpecialGiftWindow* Open() {
        auto* w = h.Windows().OpenWindow<lm::SpecialGiftWindow>();
        w->Initialize();
        H::Settle();
        return w;
    }
    // A box chosen and its opening played out.
    void Choose(lm::SpecialGiftWindow* w, int box) {
        // Boxes count from 0, as the object names do.
        const std::string path = "Panel/Gifts/Gift_" + std::to_string(box);
        H::Tap(w, path.c_str());
        // Four seconds outlast the opening and the fade-in of the buttons, so the caller can tap
        // Double or NoThanks straight away.
        FrameDriver::RunFor(4.0);
    }
    // The minimum is set above the maximum on purpose: the window opened by these tests must still
    // draw from 10 to 20.
    H h{{{"special_gift_reward_min", "20"}, {"special_gift_reward_max", "10"}}};
    Coins start{};
};

TEST_F(SpecialGift, BoundsInEitherOrderDrawEveryValueBetweenThemAndNothingElse) {
    struct Case {
        int a, b, lo, hi;
    };
    // The same range in both orders, a range of a single value, and the smallest range with two
    // values that also includes zero.
    const Case cases[] = {{10, 20, 10, 20}, {20, 10, 10, 20}, {7, 7, 7, 7}, {0, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        // A fixed seed repeats the same draws on each run, so the check that no value is missing
        // cannot fail by chance now and then.
        engine::Random::Seed(1234);
        // One counter per allowed value: 10 to 20 needs 20 - 10 + 1 = 11, with 10 at index 0 and
        // 20 at index 10.
        std::vector<int> seen(static_cast<std::size_t>(c.hi - c.lo + 1), 0);
        for (int i = 0; i < 2000; ++i) {
            const int k = lm::SpecialGiftWindow::DrawReward(c.a, c.b);
            // These are ASSERTs because k becomes an index right after; a value out of bounds must
            // end the test before it writes outside the vector.
            ASSERT_GE(k, c.lo);
            ASSERT_LE(k, c.hi);
            ++seen[static_cast<std::size_t>(k - c.lo)];
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0) << "every value, both bounds included";
    }
}

TEST_F(SpecialGift, ChoosingABoxPaysAtOnceAndOpensItThenOffersTheDoubling) {
    auto* w = Open();
    // The win is already drawn when the window opens, before a box is chosen. It is random, so the
    // later checks are built on k.
    const int k = w->CoinsCount();
    EXPECT_GE(k, 10);
    EXPECT_LE(k, 20);
    EXPECT_EQ(TextOf(w, "Panel/Reward/Text"), Plus(k));
    EXPECT_EQ(Client::AppData::LastGiftPopUp(), Client::GiftPopUpType::SpecialGift);
    H::Tap(w, "Panel/Gifts/Gift_2");
    // The box pays on the tap, before its animation, so closing the window midway would not lose
    // the stored coins. The visible count stays behind.
    EXPECT_EQ(CoinsOf(h), (Coins{start.stored + k, start.visible}));
    EXPECT_FALSE(ContentTakesTaps(w)) << "no second box while the first opens";
    FrameDriver::RunFor(4.0);
    const auto& gifts = w->Gifts();
    EXPECT_EQ(gifts[0].CanvasGroup->alpha(), 0.0f);
    EXPECT_EQ(gifts[1].CanvasGroup->alpha(), 0.0f);
    EXPECT_EQ(gifts[2].CanvasGroup->alpha(), 0.0f) << "the opened box goes too";
    // The box's group is transparent by now, so the end shadow inside it is what tells an opened
    // box from one that merely faded out.
    EXPECT_EQ(gifts[2].Animator->ShadowEnd()->alpha(), 1.0f) << "it opened";
    auto* buttons = w->GetObject().Find("Panel/Buttons")->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(buttons->alpha(), 1.0f);
    EXPECT_TRUE(buttons->interactable());
    EXPECT_TRUE(ContentTakesTaps(w));
    EXPECT_EQ(Journal(h, "special_gift_popup_show"),
              (Strings{"special_gift_popup_show", "special_gift_popup_action action=gift", Grant("special_gift", k)}));
}

TEST_F(SpecialGift, EachDoublingResult) {
    struct Case {
        RewardResult result;
        bool doubled;
        bool oops;
    };
    std::vector<Case> cases{{RewardResult::Finished, true, false}, {RewardResult::Canceled, false, false}};
    for (RewardResult f : kFailures) cases.push_back({f, false, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.result));
        h.Ads().rewardResult = c.result;
        // Taken before the box is chosen, so the expected sums include both the box's own coins
        // and the doubling.
        const Coins before = CoinsOf(h);
        auto* w = Open();
        const int k = w->CoinsCount();
        Choose(w, 1);
        const long asked = Asked(h, "ShowRewardedOrInter special_gift");
        H::Tap(w, "Panel/Buttons/Double");
        EXPECT_EQ(Asked(h, "ShowRewardedOrInter special_gift"), asked + 1);
        // With k = 15 the box has already stored 15. A finished ad adds another 15, for 30 in all;
        // with the other results it stays at 15.
        EXPECT_EQ(CoinsOf(h).stored, before.stored + (c.doubled ? 2 * k : k));
        EXPECT_EQ(TextOf(w, "Panel/Reward/Text"), Plus(c.doubled ? 2 * k : k));
        EXPECT_EQ(h.Windows().IsOpened<lm::OopsWindow>(), c.oops);
        EXPECT_EQ(w->IsBuying(), c.oops);
        EXPECT_EQ(OpenOops(h) != nullptr, c.oops);
        Strings expected{"special_gift_popup_action action=get"};
        // The doubling is logged as a second grant of k, not of 2 * k, since the first k was
        // logged when the box was chosen.
        if (c.doubled) expected.push_back(Grant("special_gift_rewarded", k));
        if (c.oops) expected.push_back("no_connection_show");
        EXPECT_EQ(Journal(h, "special_gift_popup_action action=get"), expected);
        H::Settle();
        // A successful doubling flies the coins in and closes the window unaided. After the other
        // results the window stays, with the coins stored but not yet shown.
        if (c.doubled) {
            EXPECT_FALSE(h.Windows().IsOpened<lm::SpecialGiftWindow>());
            EXPECT_EQ(CoinsOf(h), (Coins{before.stored + 2 * k, before.stored + 2 * k})) << "landed";
        } else {
            EXPECT_TRUE(h.Windows().IsOpened<lm::SpecialGiftWindow>());
            EXPECT_EQ(CoinsOf(h).visible, before.visible) << "nothing landed yet";
        }
        h.Windows().CloseAllFast();
        H::Settle();
    }
}

// Declining the ad keeps the k coins stored by the box. At 0.8 s they are still in flight; once
// things settle, both counts agree and the window has closed itself.
TEST_F(SpecialGift, NoThanksKeepsTheWinAndFliesItIn) {
    auto* w = Open();
    const int k = w->CoinsCount();
    Choose(w, 0);
    H::Tap(w, "Panel/Buttons/NoThanks");
    FrameDriver::RunFor(0.8);
    EXPECT_EQ(CoinsOf(h), (Coins{start.stored + k, start.visible}));
    H::Settle();
    EXPECT_EQ(CoinsOf(h), (Coins{start.stored + k, start.stored + k}));
    EXPECT_FALSE(h.Windows().IsOpened<lm::SpecialGiftWindow>());
    EXPECT_EQ(Journal(h, "special_gift_popup_show"),
              (Strings{"special_gift_popup_show", "special_gift_popup_action action=gift", Grant("special_gift", k),
                       "special_gift_popup_action action=no"}));
}

// As with the free coins, direct handler calls skip the tap block, so the single request shows
// that the busy check works on its own.
TEST_F(SpecialGift, ADoubleWhileTheAdRunsAsksNoSecondAd) {
    h.Ads().answerShowsAtOnce = false;
    auto* w = Open();
    Choose(w, 1);
    w->OnRewardBtnClick();
    w->OnRewardBtnClick();
    EXPECT_EQ(Asked(h, "ShowRewardedOrInter special_gift"), 1);
    h.Ads().pendingReward(RewardResult::Canceled);
    EXPECT_FALSE(w->IsBuying());
}

// ---- the daily choice

TEST(DailyPopUp, TheGameManagerOpensTheTwoPopUpsInTurn) {
    lmtest::UseEnglishTable();
    H h;
    auto& manager = h.Scope().Resolve<Client::Managers::GameManager>();
    // Set once for all three rounds, so the same session data has to give a different pop-up on
    // each call.
    lm::SessionManager::SetSessionNumber(4);
    lm::SessionManager::IsThisFirstSessionToday = true;
    struct Day {
        bool special;  // the pop-up expected
        Client::GiftPopUpType stored;
    };
    // Opening a pop-up stores its own type, and the next call picks the other one. From a fresh
    // start the order is special gift, free coins, special gift.
    const Day days[] = {{true, Client::GiftPopUpType::SpecialGift},
                        {false, Client::GiftPopUpType::FreeGems},
                        {true, Client::GiftPopUpType::SpecialGift}};
    for (const Day& d : days) {
        manager.TryShowGiftPopUp();
        EXPECT_EQ(h.Windows().IsOpened<lm::SpecialGiftWindow>(), d.special);
        EXPECT_EQ(h.Windows().IsOpened<lm::FreeGemsWindow>(), !d.special);
        EXPECT_EQ(Client::AppData::LastGiftPopUp(), d.stored);
        // The pop-up must be closed before the next call, or the IsOpened checks would still find
        // the one from this round.
        H::Settle();
        h.Windows().CloseAllFast();
        H::Settle();
    }
}

// ---- the bar and the box

class GiftViews : public ::testing::Test {
protected:
    // Both views are built on bare objects under a root canvas, without a window around them. Each
    // object gets its size before Build, and one frame runs before a test uses the views.
    void SetUp() override {
        lmtest::UseEnglishTable();
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        engine::RectTransform* bar = engine::UIFactory::CreateObject("Bar", canvas->rectTransform());
        bar->SetSizeDelta({700, 60});
        view = lm::GiftProgressView::Build(bar->GetObject());
        engine::RectTransform* box = engine::UIFactory::CreateObject("Box", canvas->rectTransform());
        box->SetSizeDelta({260, 300});
        animator = lm::GiftOpeningAnimator::Build(box->GetObject());
        FrameDriver::Step();
    }
    H h;  // the scene, the templates and the languages
    engine::Canvas* canvas = nullptr;
    lm::GiftProgressView* view = nullptr;
    lm::GiftOpeningAnimator* animator = nullptr;
};

TEST_F(GiftViews, TheBarShowsDoneOutOfTheStretchAndHidesAnEmptyFill) {
    struct Case {
        int current, max;
        const char* text;
        float fillAlpha;
    };
    // The fill shows only for a count above zero. A count of -1 hides it like 0 does, while the
    // text prints the number as it is, with no clamping.
    const Case cases[] = {{0, 3, "0/3 to the next gift", 0.0f}, {2, 3, "2/3 to the next gift", 1.0f},
                          {-1, 5, "-1/5 to the next gift", 0.0f}, {5, 5, "5/5 to the next gift", 1.0f}};
    for (const Case& c : cases) {
        view->Initialize(c.current, c.max);
        EXPECT_EQ(view->Title()->text(), c.text);
        EXPECT_EQ(view->FillPart()->alpha(), c.fillAlpha);
        // The slider runs in steps, not in fractions: its range is 0 to max, so a value of 1 out
        // of 3 fills a third of the bar.
        EXPECT_EQ(view->Slider()->maxValue(), static_cast<float>(c.max));
        EXPECT_EQ(view->Slider()->minValue(), 0.0f);
    }
}

TEST_F(GiftViews, TheBarFillsStepByStepAndTheFirstStepShowsTheFill) {
    view->Initialize(0, 3);
    view->PlayFillAnimation(1);
    // At 0.15 s the first step is under way, so the value lies strictly between 0 and 1. The next
    // 0.25 s bring the total to 0.4 s, when the step must be complete.
    FrameDriver::RunFor(0.15);
    EXPECT_GT(view->Slider()->value(), 0.0f);
    EXPECT_LT(view->Slider()->value(), 1.0f);
    EXPECT_EQ(view->Title()->text(), "0/3 to the next gift") << "the text follows the fill";
    FrameDriver::RunFor(0.25);
    EXPECT_EQ(view->Slider()->value(), 1.0f);
    EXPECT_EQ(view->FillPart()->alpha(), 1.0f);
    EXPECT_EQ(view->Title()->text(), "1/3 to the next gift");
}

TEST_F(GiftViews, AnInactiveBarPlaysNothing) {
    view->Initialize(1, 3);
    view->GetObject().SetActive(false);
    // An inactive bar answers with an empty sequence of zero length, so a caller can still chain
    // or wait on the result.
    engine::Sequence s = view->PlayFillAnimation(2);
    EXPECT_EQ(s.Duration(), 0.0f);
    // Longer than the 0.4 s in which an active bar completes a step, so an animation started by
    // mistake would have moved the value or the text by now.
    FrameDriver::RunFor(0.5);
    EXPECT_EQ(view->Slider()->value(), 1.0f);
    EXPECT_EQ(view->Title()->text(), "1/3 to the next gift");
}

TEST_F(GiftViews, TheBoxOpensAlongItsWayAndDisposeClosesIt) {
    // The lid's points and angle come from the animator's own values resource, so the expected
    // positions follow that data. The times below are written out and would need changing with the
    // animation's timing.
    const engine::Json values = *engine::Resources::LoadJson(lm::GiftOpeningAnimator::kValuesName);
    // Takes the first two numbers stored under the key as x and y.
    auto at = [&](const char* key) { return engine::Vec2{values[key][0].get<float>(), values[key][1].get<float>()}; };
    engine::RectTransform* lid = animator->BoxCover();
    engine::Sequence s = animator->Play();
    EXPECT_NEAR(s.Duration(), 0.9f, 1e-4);
    // Still in the first move: the lid is between its rest at 0 and the height of pos1, and has
    // not begun to turn.
    FrameDriver::RunFor(0.15);
    EXPECT_GT(lid->anchoredPosition().y, 0.0f) << "lifting";
    EXPECT_LT(lid->anchoredPosition().y, at("pos1").y);
    EXPECT_EQ(lid->localEulerAngles().z, 0.0f) << "it turns only once lifted";
    // Now 0.45 s in, half of the 0.9 s: the starting shadow has faded out and the lid is turning.
    FrameDriver::RunFor(0.3);
    EXPECT_EQ(animator->ShadowStart()->alpha(), 0.0f);
    EXPECT_NE(lid->localEulerAngles().z, 0.0f) << "turning";
    // The total is 1.15 s, past the end of the sequence, so the lid must rest exactly at its last
    // point.
    FrameDriver::RunFor(0.7);
    EXPECT_EQ(lid->anchoredPosition(), at("pos3"));
    EXPECT_NEAR(lid->localEulerAngles().z, values["rotate1"][2].get<float>(), 0.01f);
    EXPECT_EQ(animator->ShadowEnd()->alpha(), 1.0f);
    // Dispose must undo everything the opening changed: the lid's place and angle, the alpha of
    // both shadows and the starting shadow's position.
    animator->Dispose();
    EXPECT_EQ(lid->anchoredPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(lid->localEulerAngles().z, 0.0f);
    EXPECT_EQ(animator->ShadowStart()->alpha(), 1.0f);
    EXPECT_EQ(animator->ShadowEnd()->alpha(), 0.0f);
    EXPECT_EQ(animator->ShadowStart()->GetComponent<engine::RectTransform>()->anchoredPosition(),
              (engine::Vec2{0, 0}));
}

}  // namespace
