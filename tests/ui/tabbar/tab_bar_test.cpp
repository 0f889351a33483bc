// The home screen's tab bar on its real template, copied through the object
// factory so that the injected window manager opens the pop-ups: leaving the
// shop with an ad ready and a gift (or none left today), the change now or
// when the pop-up closes, the no-rewards day stored and shown once a day; the
// shop page's content and its frame-lag cover; a purchase on the shop page.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/ScenePath.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "game/AppData.h"
#include "game/bonus/BonusGiftWindow.h"
#include "game/bonus/GiftMenuButton.h"
#include "game/economy/RewardsAfterShopLogic.h"
#include "game/economy/ShopContainer.h"
#include "game/store/IapController.h"
#include "monetisation/store/MockupIapPlatform.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/InstantiateManager.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "ui/tabbar/TabSystem.h"
#include "ui/windows/NoRewardsTodayWindow.h"
#include "ui/windows/ShopWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::AppData;
using Client::Scripts::RewardsAfterShopLogic;
using lm::DateTime;
using lmtest::FrameDriver;
using UI::Tabs;
using H = lmtest::GameWindowsHarness;

// The bar as the menu has it: a copy of its template under a canvas.
struct Bar {
    // The harness has to be built first and outlive the bar, which keeps only a reference to it.
    explicit Bar(H& harness) : h(harness) {
        // Sets the clock before the bar exists, so what the bar reads at its start and the times
        // the cases store have the same base. The value is 15:06:40 in UTC, so taking off as much
        // as 61 minutes stays within that UTC day.
        FrameDriver::SetClock(std::chrono::system_clock::from_time_t(1'750'000'000));
        engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas", 0);
        system = lm::InstantiateManager::InstantiateAndInject<UI::TabSystem>(UI::TabSystem::kTemplateName,
                                                                              &canvas->GetObject());
        // One frame lets the copied bar start; the tests read its current tab straight after this
        // constructor.
        FrameDriver::Step();
    }
    // Sends a real pointer tap to the centre of the object at this path, which is relative to the
    // bar's own object, then runs a frame and settles so that a pop-up or tab change is there to
    // be read. A failed ASSERT only leaves this function, which must therefore return void; the
    // calling test goes on with the failure recorded.
    void Tap(const std::string& path) const {
        engine::Object* o = system->GetObject().Find(path);
        ASSERT_NE(o, nullptr) << path;
        engine::PointerInput::Tap(o->GetComponent<engine::RectTransform>()->ScreenCenter());
        FrameDriver::Step();
        H::Settle();
    }
    // Needs a current tab: the result of NowTab is used without a null check.
    Tabs Now() const { return system->NowTab()->Tab; }
    // Null when no window is open, which the tests use as the sign that nothing popped up.
    lm::BaseWindow* Top() const { return h.Windows().TopWindow(); }
    // The pop-up's own close button.
    void CloseTop() const {
        ASSERT_NE(Top(), nullptr);
        H::Press(Top(), "Panel/Close");
        H::Settle();
    }
    // Looks the shop up inside the bar's copy, so it is the window embedded in the page and not
    // one opened by the window manager. The path must exist, as neither step is checked for null.
    lm::ShopWindow* Shop() const {
        return system->GetObject().Find("Pages/Shop/ShopWindow")->GetComponent<lm::ShopWindow>();
    }

    H& h;
    UI::TabSystem* system = nullptr;
};

// One way of leaving the shop: the state before the visit and the window expected on the way out.
struct LeaveCase {
    const char* name;
    bool adReady;
    bool enabled;
    int giftsLeft;          // -1: never watched (a gift may be taken at once)
    // Read only when giftsLeft is 0 or more; with -1 neither a time nor a count is stored.
    int minutesSinceLast;   // when watched
    bool noRewardsShownToday;
    const char* opens;      // "BonusGiftWindow", "NoRewardsTodayWindow" or ""
};

// Each case in its own test process: the remote values and the prefs are the process's.
class LeavingTheShop : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingTheShop, OpensThePopUpItMayAndChangesTheTabNowOrWhenItCloses) {
    const LeaveCase& c = GetParam();
    // The remote value is given as text, "1" or "0", and is in place before the bar is copied.
    H h(lmtest::FakeRemoteConfigService::Values{{"bonus_gift_enabled", c.enabled ? "1" : "0"}});
    Bar bar(h);
    h.Ads().rewardedReady = c.adReady;
    // Either today or the minimum date is stored explicitly, so that the last check can tell an
    // untouched value from a newly written one.
    const DateTime told = c.noRewardsShownToday ? DateTime::Today() : DateTime::MinValue();
    AppData::SetLastWatchNoRewardsWnd(told);
    // A case with -1 relies on the prefs holding no earlier watch, which is why the cases may not
    // share a process.
    if (c.giftsLeft >= 0) {
        RewardsAfterShopLogic::SetLastWatchedTime(DateTime::Now().AddMinutes(-c.minutesSinceLast));
        RewardsAfterShopLogic::SetCountRewardsForToday(c.giftsLeft);
    }
    bar.Tap("Bar/Shop");
    ASSERT_EQ(bar.Now(), Tabs::Shop);
    // Entering the shop must open nothing; only leaving it may.
    ASSERT_EQ(bar.Top(), nullptr);
    bar.Tap("Bar/Home");
    // The type name is searched for the expected word and not compared whole, so a namespace in
    // front of it does no harm. With no window the text is empty.
    const std::string opened = bar.Top() ? bar.Top()->TypeName() : "";
    // An empty expected name starts with the terminating zero, so this is false for the cases in
    // which the tab changes at once.
    if (*c.opens) {
        EXPECT_NE(opened.find(c.opens), std::string::npos) << opened;
        EXPECT_EQ(bar.Now(), Tabs::Shop) << "the change waits for the pop-up";
        bar.CloseTop();
    } else {
        EXPECT_TRUE(opened.empty()) << opened;
    }
    // Both branches end here: at once without a pop-up, or after its close.
    EXPECT_EQ(bar.Now(), Tabs::Home);
    const bool stored = std::string(c.opens) == "NoRewardsTodayWindow";
    // Only the no-rewards window writes the day. After a bonus gift or no window at all, the value
    // stored before the visit must still be there.
    EXPECT_EQ(AppData::LastWatchNoRewardsWnd(), stored ? DateTime::Today() : told);
}

// The rows change one condition at a time. With two gifts left, 61 minutes since the last is
// enough and 10 is too soon; with none left, the same 10 minutes lead to the no-rewards window, so
// that window does not wait for the pause between gifts. Switching the bonus gift off silences
// both windows.
const LeaveCase kLeaveCases[] = {
    {"NoAdReady", false, true, -1, 0, false, ""},
    {"AGiftAvailable", true, true, -1, 0, false, "BonusGiftWindow"},
    {"GiftsLeftAnHourAfterTheLast", true, true, 2, 61, false, "BonusGiftWindow"},
    {"BonusGiftSwitchedOff", true, false, -1, 0, false, ""},
    {"GiftsLeftTooSoonAfterTheLast", true, true, 2, 10, false, ""},
    {"NoneLeftToday", true, true, 0, 10, false, "NoRewardsTodayWindow"},
    {"NoneLeftToldTodayAlready", true, true, 0, 10, true, ""},
    {"NoneLeftSwitchedOff", true, false, 0, 10, false, ""},
};
// The case name becomes part of the test's name, where googletest takes only letters, digits and
// underscores, so the names have no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LeavingTheShop, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves the shop twice on the same day with no gifts left. The first visit stores the day when
// the window is shown, and the second finds it and goes home directly. The ad is left at the
// harness's default.
TEST(TabBar, TheNoRewardsPopUpShowsOnceADay) {
    H h;
    Bar bar(h);
    RewardsAfterShopLogic::SetLastWatchedTime(DateTime::Now().AddMinutes(-5));
    RewardsAfterShopLogic::SetCountRewardsForToday(0);
    int told = 0;
    for (int visit = 0; visit < 2; ++visit) {
        bar.Tap("Bar/Shop");
        bar.Tap("Bar/Home");
        if (bar.Top() && dynamic_cast<lm::NoRewardsTodayWindow*>(bar.Top())) {
            ++told;
            bar.CloseTop();
        }
        // Holds on both visits: after the window's close on the first, and straight after the tap
        // on the second.
        EXPECT_EQ(bar.Now(), Tabs::Home);
    }
    EXPECT_EQ(told, 1);
}

TEST(TabBar, TheCopiedBarHasTheWindowManagerBeforeItsFirstClick) {
    H h;
    Bar bar(h);
    // Compares addresses: the copy must hold the harness's own manager, not another instance.
    EXPECT_EQ(bar.system->WindowsManager(), &h.Windows());
    EXPECT_EQ(bar.Now(), Tabs::Home);
}

TEST(TabBar, TheShopPageShowsTheShopForMainIconWithoutItsCoverAndRecordsTheDay) {
    H h;
    Bar bar(h);
    bar.Tap("Bar/Shop");
    lm::ShopWindow* shop = bar.Shop();
    EXPECT_EQ(shop->Placement(), "main_icon");
    // By now the tap's frame and the settling have passed, so the cover must already be gone.
    EXPECT_FALSE(shop->GetObject().Find("FrameLagCover")->ActiveInHierarchy());
    EXPECT_EQ(Client::GiftMenuButton::LastOpenedShopWindowTime(), DateTime::Today());
    const auto events = h.Events("placement");
    EXPECT_NE(std::find(events.begin(), events.end(), "shop_show placement=main_icon"), events.end());
    // Without a ready ad no pop-up holds the change back, so the page hides within the next tap.
    h.Ads().rewardedReady = false;
    bar.Tap("Bar/Home");
    EXPECT_EQ(shop->Placement(), "") << "the page hid: the opening is over";
}

TEST(TabBar, APackBoughtOnTheShopPageThenLeavingTheShop) {
    H h;
    auto net = std::make_shared<engine::native::FakeConnectivity>();
    // The connectivity and the store are set up before the bar is copied, so its shop page starts
    // with both in place.
    engine::native::SetConnectivity(net);
    // Passed straight to the controller, this platform completes the purchase from the single tap
    // on the product, with no confirmation to press.
    lm::MockupIapPlatform store;
    lm::StoreManager::Initialize(std::make_shared<Client::Store::IapController>(&store));
    Bar bar(h);
    // The balance is read first because the check below is on the difference, whatever the wallet
    // starts with.
    const int before = h.Wallet().GetCurrencyCount(Client::CurrencyType::Coin, false);
    bar.Tap("Bar/Shop");
    bar.Tap("Pages/Shop/ShopWindow/Content/Coins/Product_1");
    EXPECT_EQ(h.Wallet().GetCurrencyCount(Client::CurrencyType::Coin, false), before + 350);
    EXPECT_EQ(bar.Top(), nullptr) << "the loading window closed";
    bar.Tap("Bar/Home");
    // No gift was watched in this test, so one may be taken at once and leaving the shop opens the
    // gift window. The purchase must not have disturbed that.
    ASSERT_NE(dynamic_cast<Client::BonusGiftWindow*>(bar.Top()), nullptr);
    bar.CloseTop();
    EXPECT_EQ(bar.Now(), Tabs::Home);
}

}  // namespace

namespace {

TEST(TabBarOnTheStandIn, APackBoughtThroughTheConfirmationWindowThenLeavingTheShop) {
    H h;
    auto net = std::make_shared<engine::native::FakeConnectivity>();
    engine::native::SetConnectivity(net);
    // Uses the store manager's own platform, which asks for confirmation, so the purchase takes a
    // second tap.
    lm::StoreManager::Initialize(std::make_shared<Client::Store::IapController>(lm::StoreManager::Platform()));
    FrameDriver::Steps(4);
    Bar bar(h);
    const int before = h.Wallet().GetCurrencyCount(Client::CurrencyType::Coin, false);
    bar.Tap("Bar/Shop");
    bar.Tap("Pages/Shop/ShopWindow/Content/Coins/Product_0");
    FrameDriver::Step();
    // The confirmation is looked up from the scene and not from the bar, since Bar::Tap only finds
    // objects below the bar itself.
    engine::Object* buy = engine::ScenePath::Find("StoreConfirm/Buy");
    ASSERT_NE(buy, nullptr);
    engine::PointerInput::Tap(buy->GetComponent<engine::RectTransform>()->ScreenCenter());
    // The purchase needs more than the single frame Bar::Tap gives: frames for the confirmed tap
    // to reach the wallet, then the settling for the loading window to close.
    FrameDriver::Steps(3);
    H::Settle();
    EXPECT_EQ(h.Wallet().GetCurrencyCount(Client::CurrencyType::Coin, false), before + 100);
    EXPECT_EQ(bar.Top(), nullptr) << "the loading window closed";
    bar.Tap("Bar/Home");
    ASSERT_NE(dynamic_cast<Client::BonusGiftWindow*>(bar.Top()), nullptr);
    bar.CloseTop();
    EXPECT_EQ(bar.Now(), Tabs::Home);
}

}  // namespace
