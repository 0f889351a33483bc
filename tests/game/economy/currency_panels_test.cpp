// The coin counter over the wallet: what it shows and when it follows the
// wallet, the plus sign and its padding, the click that opens the shop and
// gives the button back when the shop closes, the coin flight in four parts,
// the counting, shaking and pulsing animations, the timers, and the dormant
// lives counter hiding itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EconomyTestSupport.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/HorizontalLayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Weak.h"
#include "game/GameTemplates.h"
#include "game/economy/CoinsPanel.h"
#include "game/economy/CurrencyExtensions.h"
#include "game/economy/LivesPanel.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"
#include "ui/pool/AObjectPool.h"
#include "ui/tools/AItemMover.h"

namespace {

using Client::CurrencyType;
using lmtest::FrameDriver;
using UI::CoinsPanel;
using UI::CurrencyItemPanel;

// An empty type of its own is enough to instantiate the pool and the flight animation, which are
// templates over the mover.
struct Coin : lm::AItemMover {};

// A small pool for flying coins. The limit of 8 leaves room for two flights of four coins.
class CoinPool : public lm::AObjectPool<Coin> {
public:
    explicit CoinPool(engine::Object* parent) { SetOriginalParent(parent); }
    int MaxSize() const override { return 8; }
    int DefaultSize() const override { return 4; }
    const std::string& OriginalPrefab() const override { return _name; }

private:
    // Kept as a member because OriginalPrefab returns a reference, which must not point at a
    // temporary. The text has to match the template name registered in the flight test.
    std::string _name = "Test/Coin";
};

// The wallet is a member, so it is complete before SetUp runs and is taken down after TearDown,
// once the shop opener has been cleared.
class Counter : public ::testing::Test {
protected:
    lmtest::TestWallet w;
    engine::Canvas* canvas = nullptr;

    void SetUp() override {
        Client::GameTemplates::Register();
        lmtest::UseEnglishTable();
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        FrameDriver::Step();
    }
    // The opener is static and outlives a test, while the lambdas set here capture the test's
    // locals by reference. Clearing it keeps a later test from calling into a finished one.
    void TearDown() override { CurrencyItemPanel::SetShopOpener(nullptr); }

    // A counter made as the object factory makes it: injected before it wakes up.
    CoinsPanel* NewPanel(bool plus = true) {
        engine::templates::TemplateRegistry::Request request;
        request.parent = &canvas->GetObject();
        // Injection happens before the copy is activated, so the panel has its wallet when it
        // wakes. Without the plus sign the template values are changed at the same moment, so that
        // the panel starts up with them.
        request.beforeActivate = [&](engine::Object& copy) {
            w.scope->InjectTree(copy);
            if (!plus) copy.GetComponent<CoinsPanel>()->SetTemplateValues("shop", false);
        };
        engine::Object* copy = engine::templates::TemplateRegistry::Instantiate(CoinsPanel::kTemplateName, request);
        FrameDriver::Step();  // started
        return copy ? copy->GetComponent<CoinsPanel>() : nullptr;
    }
    std::string Shown(CoinsPanel* panel) const { return panel->CounterText()->text(); }
};

// Follows one balance through the panel. From 50, adding 12,300 gives 12,350, shown as "12K";
// spending 10,000 leaves 2,350, which is small enough to be written in full. After the panel is
// deactivated, another 5 coins no longer reach its text.
TEST_F(Counter, ShowsTheVisibleBalanceWhileActive) {
    CoinsPanel* panel = NewPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Placement(), "main_menu");
    panel->OnActivate();
    EXPECT_EQ(Shown(panel), "50");
    // The last argument false raises the real balance but leaves the visible one behind, until
    // UpdateVisible brings them together.
    w.wallet->AddCurrencyCount(CurrencyType::Coin, 12300, false);
    EXPECT_EQ(Shown(panel), "50");  // the coins are still flying
    w.wallet->UpdateVisible(CurrencyType::Coin);
    EXPECT_EQ(Shown(panel), "12K");
    w.wallet->UseCurrencyCount(CurrencyType::Coin, 10000);
    EXPECT_EQ(Shown(panel), "2,350");
    panel->OnDeactivate();
    w.wallet->AddCurrencyCount(CurrencyType::Coin, 5, true);
    EXPECT_EQ(Shown(panel), "2,350");
    EXPECT_TRUE(panel->PlusObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(panel->Row()->padding().right, 12);
}

TEST_F(Counter, WithoutThePlusSignThePanelOffersNoShop) {
    CoinsPanel* panel = NewPanel(false);
    panel->OnActivate();
    EXPECT_FALSE(panel->PlusObject()->ActiveSelf());
    // The right padding is 36 without the plus sign and 12 with it, as the previous test checks.
    EXPECT_FLOAT_EQ(panel->Row()->padding().right, 36);
    EXPECT_FALSE(panel->Button()->interactable());
    int opened = 0;
    CurrencyItemPanel::SetShopOpener([&](lm::IWindowsManager&, const std::string&, std::function<void()>) { ++opened; });
    // The button is not interactable, so a press must not get as far as the opener.
    panel->Button()->Press();
    EXPECT_EQ(opened, 0);
}

TEST_F(Counter, AClickOpensTheShopAndItsCloseGivesTheButtonBack) {
    CoinsPanel* panel = NewPanel();
    std::vector<std::string> events;
    std::function<void()> close;
    CurrencyItemPanel::SetShopOpener(
        [&](lm::IWindowsManager& windows, const std::string& placement, std::function<void()> onClosed) {
            EXPECT_EQ(&windows, &w.windows);
            events.push_back("shop " + placement);
            // The callback is stored instead of called, which keeps the shop "open" until the test
            // decides to close it.
            close = std::move(onClosed);
        });
    auto c = panel->OnClickEvent.Connect([&] { events.push_back("clicked"); });
    panel->Button()->Press();
    // The click event comes before the shop opens, and listeners may rely on that order.
    EXPECT_EQ(events, (std::vector<std::string>{"clicked", "shop main_menu"}));
    EXPECT_FALSE(panel->Button()->interactable());
    panel->Button()->Press();  // no second shop while it is open
    EXPECT_EQ(events.size(), 2u);
    ASSERT_TRUE(close);
    close();
    EXPECT_TRUE(panel->Button()->interactable());
    // A close that comes after the panel has gone is harmless.
    panel->Button()->Press();
    engine::Object::Destroy(&panel->GetObject());
    FrameDriver::Step();
    close();

    // Without a shop to open the button comes back at once.
    CurrencyItemPanel::SetShopOpener(nullptr);
    CoinsPanel* other = NewPanel();
    other->Button()->Press();
    EXPECT_TRUE(other->Button()->interactable());
}

// Showing the panel twice registers it twice, so its end has to remove both entries. If one stayed
// behind, the balance change on the last line would notify a destroyed panel.
TEST_F(Counter, APanelDestroyedWhileActiveLeavesNoObserver) {
    CoinsPanel* panel = NewPanel();
    panel->OnActivate();
    panel->OnActivate();  // shown twice without a hide: registered twice
    EXPECT_EQ(w.wallet->Observers().size(), 2u);
    engine::Object::Destroy(&panel->GetObject());
    FrameDriver::Step();
    EXPECT_TRUE(w.wallet->Observers().empty());
    w.wallet->AddCurrencyCount(CurrencyType::Coin, 1, true);
}

// A sum is split over four coins, and the parts must add up to it: 10 becomes 3, 3, 3 and the
// remaining 1, while 2 becomes 1, 1, 0, 0. Even a sum of 0 sends four coins, each landing with 0.
TEST_F(Counter, CoinsFlyInFourPartsThatAddUp) {
    // The template is registered before the pool is initialised, since the pool makes its coins
    // from it by name.
    engine::templates::TemplateRegistry::Register("Test/Coin", [](engine::Object& root) {
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::CanvasGroup>();
        root.AddComponent<Coin>();
    });
    CoinsPanel* panel = NewPanel();
    CoinPool pool(&canvas->GetObject());
    pool.Initialize();
    struct Case {
        int coins;
        std::vector<int> parts;
    };
    for (const Case& c : {Case{10, {3, 3, 3, 1}}, Case{2, {1, 1, 0, 0}}, Case{4, {1, 1, 1, 1}}, Case{0, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.coins);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(CurrencyItemPanel::FlightPart(c.coins, i), c.parts[i]);
        std::vector<int> landed;
        panel->MoveCoinsAnimation<Coin>(c.coins, pool, [&](std::int32_t part) { landed.push_back(part); });
        EXPECT_EQ(pool.ActiveItems().size(), 4u);
        // The coins land one after another: after 0.52 s just the first has arrived, and 0.3 s
        // later the other three have too, in order.
        FrameDriver::RunFor(0.52);
        EXPECT_EQ(landed.size(), 1u);
        FrameDriver::RunFor(0.3);
        EXPECT_EQ(landed, c.parts);
        EXPECT_TRUE(pool.ActiveItems().empty());
        // Coins go back to the pool with a value of 0, so a reused coin does not carry the part of
        // an earlier flight.
        for (Coin* coin : pool.IdleItems()) EXPECT_EQ(coin->Value, 0);
    }
}

TEST_F(Counter, CountingShakingAndPulsing) {
    CoinsPanel* panel = NewPanel();
    panel->OnActivate();
    w.wallet->AddCurrencyCount(CurrencyType::Coin, 30, false);
    // Counting from 50 by 30 takes about 0.3 s. After 0.1 s the text should be near 60, and the
    // wide limits of 51 and 70 allow for the frame steps.
    panel->IncreaseCounterAnimation(50, 30);  // one more every 0.01 s
    FrameDriver::RunFor(0.1);
    const int midway = std::stoi(Shown(panel));
    EXPECT_GT(midway, 51);
    EXPECT_LT(midway, 70);
    // While the text is still counting, the wallet's visible value stays at 50; it moves to 80 by
    // the time the count has ended.
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, true), 50);
    FrameDriver::RunFor(0.3);
    EXPECT_EQ(Shown(panel), "80");
    EXPECT_EQ(w.wallet->GetCurrencyCount(CurrencyType::Coin, true), 80);  // the visible value followed

    auto* rect = panel->GetComponent<engine::RectTransform>();
    const float x = rect->anchoredPosition().x;
    panel->NotEnoughAnimation();
    float low = x, high = x;
    // Steps of 1/240 s are fine enough to catch the turning points of the shake, which should
    // reach 15 units to either side. Coarser frames could step over them and miss the tolerance of
    // 0.5.
    for (int frame = 0; frame < 120; ++frame) {  // 0.5 s; the shake takes 0.44 s
        FrameDriver::Step(1.0f / 240);
        low = std::min(low, rect->anchoredPosition().x);
        high = std::max(high, rect->anchoredPosition().x);
    }
    EXPECT_NEAR(low, x - 15, 0.5);
    EXPECT_NEAR(high, x + 15, 0.5);
    // The panel must end exactly where it began, or repeated shakes would let it drift.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, x);

    panel->RestoreAnimation();
    // The pulse is at its peak of 1.1 after 0.22 s and back at 1 within the next 0.4 s.
    FrameDriver::RunFor(0.22);
    EXPECT_NEAR(rect->localScale().x, 1.1f, 1e-3);
    FrameDriver::RunFor(0.4);
    EXPECT_FLOAT_EQ(rect->localScale().x, 1.0f);
}

TEST_F(Counter, TheTimers) {
    CoinsPanel* panel = NewPanel();
    struct Case {
        double seconds;
        const char* restore;
        const char* unlimited;
    };
    // 3723 s is 1 h, 2 min and 3 s. The restore timer drops the hours below one hour, as 307 s
    // shows with "05:07", while the unlimited timer shows hours with minutes or else minutes with
    // seconds. Hours run on past a day: 90061 s gives 25 hours.
    const Case cases[] = {{3723, "01:02:03", "01h 02m"}, {307, "05:07", "05m 07s"}, {3600, "01:00:00", "01h 00m"},
                          {0, "00:00", "00m 00s"},       {90061, "25:01:01", "25h 01m"}};
    for (const Case& c : cases) {
        // Both timers write to the same text object, so each result is checked before the next
        // update replaces it.
        panel->UpdateRestoreTimer(lm::TimeSpan::FromSeconds(c.seconds));
        EXPECT_EQ(panel->RestoreTimerText()->text(), c.restore);
        panel->UpdateUnlimitedTimer(lm::TimeSpan::FromSeconds(c.seconds));
        EXPECT_EQ(panel->RestoreTimerText()->text(), c.unlimited);
    }
}

// With updating on, as it is at the start, the panel switches its own object off by the first
// frame. Once updating is turned off, OnActivate leaves the object visible.
TEST_F(Counter, TheLivesCounterHidesItselfWhileUpdatingIsOn) {
    engine::Object& object = engine::UIFactory::CreateObject("LivesPanel", canvas->rectTransform())->GetObject();
    auto* lives = object.AddComponent<UI::LivesPanel>();
    EXPECT_EQ(lives->CurrencyType(), CurrencyType::Life);
    FrameDriver::Step();
    EXPECT_FALSE(lives->GetObject().ActiveSelf());
    lives->GetObject().SetActive(true);
    lives->SetUpdatingEnabledState(false);
    lives->OnActivate();
    EXPECT_TRUE(lives->GetObject().ActiveSelf());
}

TEST(CurrencyExtensions, CountsInTheEnglishPatterns) {
    lmtest::UseEnglishTable();
    struct Case {
        std::int64_t count;
        const char* currency;
        const char* k;
    };
    // The rows stand at the limits of the two formats. ToKString changes at 10,000 and cuts
    // instead of rounding, so 999,999 gives "999K"; it has no step for millions, so 2,500,000
    // gives "2500K", where ToCurrencyString gives "2.5M".
    const Case cases[] = {{0, "0", "0"},          {999, "999", "999"},          {1000, "1,000", "1,000"},
                          {1500, "1,500", "1,500"}, {9999, "9,999", "9,999"},   {10000, "10,000", "10K"},
                          {12345, "12,345", "12K"}, {999999, "999,999", "999K"}, {2500000, "2.5M", "2500K"},
                          {-5, "-5", "-5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Client::CurrencyExtensions::ToCurrencyString(c.count), c.currency);
        EXPECT_EQ(Client::CurrencyExtensions::ToKString(c.count), c.k);
    }
    EXPECT_EQ(Client::CurrencyExtensions::ToCurrencyString(1500, "{0} coins"), "1,500 coins");
}

// With no table loaded 1500 loses its thousands separator, but the short form still works, because
// 12345 gives "12K" as before.
TEST(CurrencyExtensions, WithoutATablePlainDecimals) {
    EXPECT_EQ(Client::CurrencyExtensions::ToCurrencyString(1500), "1500");
    EXPECT_EQ(Client::CurrencyExtensions::ToKString(12345), "12K");
}

}  // namespace
