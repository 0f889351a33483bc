// The shop window on the purchasing stand-in (its confirmation window) and on
// the mock-up store: price texts, a pack bought behind the loading window
// with its coins granted, a cancelled or failed purchase, offline taps and
// their retry, a second tap while buying, the removal of ads owned or bought
// while open, the tiles' entrance, the back button's bonus gift, the currency
// panels' opener, and the shop's analytics.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/ScenePath.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/sdk/PurchasingStandIn.h"
#include "game/bonus/BonusGiftWindow.h"
#include "game/economy/CoinsPanel.h"
#include "game/economy/ShopContainer.h"
#include "runtime/InstantiateManager.h"
#include "game/store/IapController.h"
#include "monetisation/store/MockupIapPlatform.h"
#include "monetisation/store/StoreManager.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "ui/popups/LoadingWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/shop/ProductView.h"
#include "ui/shop/RemoveAdsProductView.h"
#include "ui/windows/ShopWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::CurrencyType;
using lm::ShopWindow;
using lmtest::FrameDriver;
using H = lmtest::GameWindowsHarness;
using Strings = std::vector<std::string>;
namespace st = engine::sdk::store;

// StandIn runs on the platform that StoreManager already has and asks for confirmation; Mockup
// runs on the fixture's own platform object and sells at once.
enum class StoreKind { StandIn, Mockup };

engine::Object* Part(ShopWindow* w, const std::string& path) { return w->GetObject().Find(path); }
std::string TextAt(ShopWindow* w, const std::string& path) { return Part(w, path)->GetComponent<engine::Text>()->text(); }
// Asks for the state in the hierarchy, so a part that is itself active but lies under a hidden
// parent counts as hidden.
bool Shown(ShopWindow* w, const std::string& path) { return Part(w, path)->ActiveInHierarchy(); }

// Brings up the store on the chosen platform and opens the shop in it. Tests steer it from outside
// through net (online or not) and h.Ads() (rewarded ad ready or not), and closed counts how often
// the shop has called its opener back.
class ShopBase : public ::testing::Test {
protected:
    explicit ShopBase(StoreKind kind) : kind(kind) {}
    void SetUp() override {
        engine::native::SetConnectivity(net);
        // A fixed clock gives anything that reads the time the same start in each run.
        FrameDriver::SetClock(std::chrono::system_clock::from_time_t(1'750'000'000));
        lm::IIapPlatform* platform = kind == StoreKind::Mockup ? &mockup : lm::StoreManager::Platform();
        lm::StoreManager::Initialize(std::make_shared<Client::Store::IapController>(platform));
        // The store is not ready within the Initialize call itself as far as the tests assume, so
        // a few frames pass first. The ASSERT then stops a test whose store never came up.
        FrameDriver::Steps(4);
        ASSERT_TRUE(lm::StoreManager::IsInitialized());
    }
    // Returns the shop after Settle, when it is ready to be pressed. A test that wants to see the
    // entrance itself has to open the window on its own, as the coin tiles test does.
    ShopWindow* Open(const std::string& placement = "main_screen") {
        auto* w = h.Windows().OpenWindow<ShopWindow>();
        w->Initialize(placement, [this] { ++closed; });
        H::Settle();
        return w;
    }
    int Coins() const { return h.Wallet().GetCurrencyCount(CurrencyType::Coin, false); }
    bool Loading() const { return h.Windows().IsOpened<lm::LoadingWindow>(); }
    // The stand-in's confirmation window answered.
    static void Confirm(const char* button) {
        // A frame passes before the window is looked up, so that a purchase just started can show
        // it, and three pass after the press so that the answer can reach the shop.
        FrameDriver::Step();
        engine::Object* o = engine::ScenePath::Find(std::string(st::kConfirmWindowName) + "/" + button);
        // A failed ASSERT leaves only this function, not the test that called it; the test's own
        // checks go on after it.
        ASSERT_NE(o, nullptr) << button;
        o->GetComponent<engine::Button>()->Press();
        FrameDriver::Steps(3);
    }
    // The window on top of the stack, as the type it is.
    template <typename T>
    T* Top() const {
        // If the top window is of another type, the cast gives null: the check is recorded as
        // failed and null is returned to the caller.
        auto* w = dynamic_cast<T*>(h.Windows().TopWindow());
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Compares whole lines, so "shop_action action=coins" does not count a line with more or other
    // fields.
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& e : h.Events()) n += e == line;
        return n;
    }

    StoreKind kind;
    H h;
    // Kept here as well as handed to the engine, so a test can go offline or online after SetUp.
    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
    lm::MockupIapPlatform mockup;
    int closed = 0;
};

class ShopOnEitherStore : public ShopBase, public ::testing::WithParamInterface<StoreKind> {
protected:
    ShopOnEitherStore() : ShopBase(GetParam()) {}
    // A pack bought: on the stand-in its window answers Buy; the mock-up sells at once.
    void Pay() {
        if (kind == StoreKind::StandIn) Confirm("Buy");
        FrameDriver::Steps(2);
    }
};

class Shop : public ShopBase {
protected:
    Shop() : ShopBase(StoreKind::StandIn) {}
};

TEST_P(ShopOnEitherStore, TilesShowTheStoresPricesAndTheirCoinCounts) {
    ShopWindow* w = Open();
    const struct {
        const char* path;
        const char* price;
        const char* counter;
    } rows[] = {{"Content/Coins/Product_0", "0.99", "100"},
                {"Content/Coins/Product_1", "2.99", "350"},
                {"Content/Coins/Product_2", "4.99", "600"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const std::string price = TextAt(w, std::string(row.path) + "/PriceBg/Price");
        // The number is searched for inside the text, so whatever the store puts around it, such
        // as a currency sign, does not matter.
        EXPECT_NE(price.find(row.price), std::string::npos) << price;
        EXPECT_EQ(TextAt(w, std::string(row.path) + "/Counter"), row.counter);
        EXPECT_FALSE(Shown(w, std::string(row.path) + "/Sale"));
    }
    EXPECT_NE(TextAt(w, "Content/RemoveAds/Price").find("4.99"), std::string::npos);
    // The tile must show exactly what StoreManager gives for the product, with no formatting of
    // its own.
    EXPECT_EQ(TextAt(w, "Content/Coins/Product_0/PriceBg/Price"), lm::StoreManager::GetPriceString("coins_small_pack"));
}

TEST_P(ShopOnEitherStore, ABoughtPackGrantsItsCoinsBehindTheLoadingWindow) {
    ShopWindow* w = Open();
    const int before = Coins();
    H::Press(w, "Content/Coins/Product_0");
    if (kind == StoreKind::StandIn) {
        EXPECT_TRUE(Loading());
        EXPECT_TRUE(w->ProductViews()[0]->IsBuying());
    }
    Pay();
    H::Settle();
    // The 100 coins are the same number that the tile's Counter shows for Product_0.
    EXPECT_EQ(Coins(), before + 100);
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(w->ProductViews()[0]->IsBuying());
    EXPECT_EQ(Count("shop_action action=coins"), 1);
    EXPECT_EQ(Count("shop_show"), 1);
}

// The last argument turns the store kind into a readable test name; without it the two runs would
// only be numbered.
INSTANTIATE_TEST_SUITE_P(Stores, ShopOnEitherStore, ::testing::Values(StoreKind::StandIn, StoreKind::Mockup),
                         [](const auto& info) { return info.param == StoreKind::StandIn ? "StandIn" : "Mockup"; });

TEST_F(Shop, ACancelledOrFailedPurchaseClosesTheLoadingWindowAndTheTileCanBeTappedAgain) {
    ShopWindow* w = Open();
    const int before = Coins();
    H::Press(w, "Content/Coins/Product_1");
    Confirm("Cancel");
    H::Settle();
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(w->ProductViews()[1]->IsBuying());
    // The failure is set up before the tap, so this purchase ends by itself after a few frames and
    // no confirmation is answered.
    st::Purchasing::ScriptPurchaseFailures({st::PurchaseFailureReason::PaymentDeclined});
    H::Press(w, "Content/Coins/Product_1");
    EXPECT_TRUE(Loading());
    FrameDriver::Steps(3);
    H::Settle();
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(w->ProductViews()[1]->IsBuying());
    EXPECT_EQ(Coins(), before);
    H::Press(w, "Content/Coins/Product_1");
    EXPECT_TRUE(Loading()) << "tappable again";
    // The event belongs to the tap, not to the sale: the cancelled, the failed and the still open
    // purchase each count once, which makes three.
    EXPECT_EQ(Count("shop_action action=coins"), 3);
}

TEST_F(Shop, ASecondTapWhileBuyingSendsNothingAndOpensNothing) {
    ShopWindow* w = Open();
    H::Press(w, "Content/Coins/Product_2");
    FrameDriver::Step();
    // These two taps come while the confirmation is still open. They must add no event, and the
    // confirmation must stay open for the answer to the first tap.
    H::Press(w, "Content/Coins/Product_2");
    H::Press(w, "Content/Coins/Product_2");
    EXPECT_EQ(Count("shop_action action=coins"), 1);
    EXPECT_EQ(st::Purchasing::IsConfirmationOpen(), true);
    Confirm("Buy");
    H::Settle();
    // Counted again after the sale, so a tap that had only been put off until the purchase ended
    // would show up here.
    EXPECT_EQ(Count("shop_action action=coins"), 1);
}

TEST_F(Shop, OfflineATapOpensTheOopsWindowWhoseRetryTapsAgain) {
    ShopWindow* w = Open();
    net->SetOnline(false);
    H::Press(w, "Content/Coins/Product_0");
    H::Settle();
    EXPECT_TRUE(h.Windows().IsOpened<lm::OopsWindow>());
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(w->ProductViews()[0]->IsBuying());
    // The top window is fetched anew for each retry, because a retry while offline opens the
    // window again and an older pointer may no longer be the one shown.
    H::Press(Top<lm::OopsWindow>(), "Panel/TryAgain");
    H::Settle();
    EXPECT_TRUE(h.Windows().IsOpened<lm::OopsWindow>()) << "still offline: the retry opened it again";
    net->SetOnline(true);
    H::Press(Top<lm::OopsWindow>(), "Panel/TryAgain");
    H::Settle();
    EXPECT_TRUE(Loading());
    // Each retry is a full tap with its own event: the first tap, the retry while offline and the
    // retry while online make three.
    EXPECT_EQ(Count("shop_action action=coins"), 3);
}

TEST_F(Shop, RemovingAdsWhileOpenSwapsThePuppyAndHidesTheSpacersThenTheTile) {
    ShopWindow* w = Open();
    EXPECT_TRUE(Shown(w, "DogAds"));
    EXPECT_FALSE(Shown(w, "DogNoAds"));
    EXPECT_TRUE(Shown(w, "Content/SpaceBefore"));
    H::Press(w, "Content/RemoveAds");
    EXPECT_EQ(Count("shop_action action=no_ads"), 1);
    Confirm("Buy");
    H::Settle();
    // The parts below may only change once ads are really removed, so the test stops here if the
    // purchase did not go through.
    ASSERT_TRUE(lm::StoreManager::IsNoAds());
    EXPECT_FALSE(Shown(w, "DogAds"));
    EXPECT_TRUE(Shown(w, "DogNoAds"));
    EXPECT_FALSE(Shown(w, "Content/SpaceBefore"));
    EXPECT_FALSE(Shown(w, "Content/SpaceAfter"));
    EXPECT_FALSE(Shown(w, "Content/RemoveAds"));
    EXPECT_FALSE(Loading());

    // With no rewarded ad ready, Back closes the shop directly; otherwise the bonus gift would
    // come first and closed would still be 0.
    h.Ads().rewardedReady = false;
    H::Press(w, "Back");
    H::Settle();
    EXPECT_EQ(closed, 1);
    // This time nothing changes while the shop is open, so a new window has to read the owned
    // state when it opens instead of waiting for a change.
    ShopWindow* again = Open("coins_panel");
    EXPECT_FALSE(Shown(again, "Content/RemoveAds"));
    EXPECT_FALSE(Shown(again, "Content/SpaceBefore"));
    EXPECT_TRUE(Shown(again, "DogNoAds"));
    EXPECT_FALSE(Shown(again, "DogAds"));
}

TEST_F(Shop, CoinTilesComeInFromTheRightEdgeOfTheirRow) {
    auto* w = h.Windows().OpenWindow<ShopWindow>();
    w->Initialize("main_screen", nullptr);
    // The cover is up as soon as the window is initialized and must be gone after two frames.
    EXPECT_TRUE(Shown(w, "FrameLagCover"));
    FrameDriver::Steps(2);
    engine::RectTransform* first = w->ProductViews()[0]->Rect();
    const float rowWidth = first->ParentRect()->rect().width;
    const float width = first->sizeDelta().x;
    // Tile 2 waits the longest, so after two frames it must still be at its start, where x equals
    // the row's width.
    EXPECT_FLOAT_EQ(w->ProductViews()[2]->Rect()->anchoredPosition().x, rowWidth) << "tile 2 starts at 0.2 s";
    EXPECT_FALSE(Shown(w, "FrameLagCover"));
    // Long enough for the last tile's wait of 0.2 s and its move. Each tile then rests with its
    // centre at half a width plus one width and one spacing for each tile before it: tile 1 at 1.5
    // widths plus one spacing, tile 2 at 2.5 widths plus two.
    FrameDriver::RunFor(0.6);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(w->ProductViews()[static_cast<std::size_t>(i)]->Rect()->anchoredPosition().x,
                        width / 2 + width * i + ShopWindow::kTileSpacing * i);
    }
    // The tile for removing ads comes in by scale and later than the coins, so it gets another
    // half second to reach full size.
    FrameDriver::RunFor(0.5);
    EXPECT_FLOAT_EQ(w->RemoveAdsView()->Rect()->localScale().x, 1.0f);
}

TEST_F(Shop, BackWithAGiftAvailableOpensTheBonusGiftAndClosesTheShopAfterIt) {
    ShopWindow* w = Open("main_screen");
    // Set after the shop is open, so what counts is whether an ad is ready when Back is pressed.
    h.Ads().rewardedReady = true;
    H::Press(w, "Back");
    H::Settle();
    ASSERT_TRUE(h.Windows().IsOpened<Client::BonusGiftWindow>());
    EXPECT_TRUE(h.Windows().IsOpened<ShopWindow>());
    // The shop stays open under the gift, and its opener must not hear of a close before the gift
    // has been answered.
    EXPECT_EQ(closed, 0);
    H::Press(Top<Client::BonusGiftWindow>(), "Panel/Page1/No");
    H::Settle();
    EXPECT_FALSE(h.Windows().IsOpened<ShopWindow>());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Count("shop_action action=close"), 1);
}

TEST_F(Shop, BackWithNoAdReadyClosesAtOnceAndRaisesTheShopsEvents) {
    int started = 0, ended = 0;
    // The events are static and the handlers refer to the counters of this test. Declared after
    // the counters, the set is destroyed before them.
    engine::ConnectionSet c;
    c += ShopWindow::OnStartOpenWindow.Connect([&] { ++started; });
    // Adds one only if the opener's callback has already run, so ended is 1 only when the two come
    // in that order.
    c += ShopWindow::OnClosedWindow.Connect([&] { ended += closed == 1; });
    ShopWindow* w = Open("main_screen");
    EXPECT_EQ(started, 1);
    h.Ads().rewardedReady = false;
    H::Press(w, "Back");
    H::Settle();
    EXPECT_FALSE(h.Windows().IsOpened<ShopWindow>());
    EXPECT_EQ(ended, 1) << "after the opener's callback";
    EXPECT_EQ(h.EventsFrom("shop_show", "placement"), (Strings{"shop_show placement=main_screen", "shop_action placement=main_screen"}));
}

TEST_F(Shop, ACurrencyPanelOpensTheShopAtItsPlacement) {
    // Has to run before the panel is clicked, since it is what connects a currency panel to the
    // shop.
    ShopWindow::InstallShopOpener();
    auto* panel = lm::InstantiateManager::InstantiateAndInject<UI::CoinsPanel>(UI::CoinsPanel::kTemplateName);
    ASSERT_NE(panel, nullptr);
    FrameDriver::Step();
    panel->OnClick();
    H::Settle();
    ASSERT_TRUE(h.Windows().IsOpened<ShopWindow>());
    EXPECT_EQ(Top<ShopWindow>()->Placement(), panel->Placement());
    // The panel's button is off while the shop is open, so the same panel cannot open a second
    // one.
    EXPECT_FALSE(panel->Button()->interactable());
    h.Ads().rewardedReady = false;
    H::Press(Top<ShopWindow>(), "Back");
    H::Settle();
    EXPECT_TRUE(panel->Button()->interactable()) << "given back when the shop closed";
}

// Needs no window or store, because the records are built from the product id alone. The 600 units
// are the same count that the third tile shows, and an id that is no coin pack, even a real one
// like "remove_ads", gives a record equal to a default one.
TEST(ShopRecords, CoinTilesSendTheirPacksRecordsAndAnyOtherProductEmptyOnes) {
    EXPECT_EQ(lm::ProductView::SinkOf("coins_medium_pack"), lm::BuyProductSink("coins", "coins_medium_pack"));
    EXPECT_EQ(lm::ProductView::SourceOf("coins_big_pack"), lm::BuyProductSource("coins", "coins_big_pack", "unit", 600));
    EXPECT_EQ(lm::ProductView::SinkOf("gems_pack"), lm::BuyProductSink());
    EXPECT_EQ(lm::ProductView::SourceOf("remove_ads"), lm::BuyProductSource());
}

}  // namespace

namespace {

// Runs on the mock-up, because no purchase is made and so no confirmation is needed.
class ShopGone : public ShopBase {
protected:
    ShopGone() : ShopBase(StoreKind::Mockup) {}
};

TEST_F(ShopGone, AShopDestroyedWhileOpenHearsNoMoreNoAdsChanges) {
    // Other parts may be listening too, so the count is taken before the shop opens and only the
    // difference of one is put down to the shop.
    const std::size_t others = lm::StoreManager::OnNoAdsChanged.Count();
    ShopWindow* w = Open();
    EXPECT_EQ(lm::StoreManager::OnNoAdsChanged.Count(), others + 1);
    // The object is destroyed directly instead of closing through Back, so the shop has to stop
    // listening on destruction and not only on a normal close.
    engine::Object::DestroyImmediate(&w->GetObject());
    EXPECT_EQ(lm::StoreManager::OnNoAdsChanged.Count(), others);
    lm::StoreManager::OnNoAdsChanged.Invoke(true);  // would reach the destroyed shop if it still listened
}

}  // namespace
