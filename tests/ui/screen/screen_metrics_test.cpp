// The screen's strips from the display (status bar or safe area), and the
// adapters that keep UI elements clear of them and of the ad banner: their
// canvas units, their kinds, the banner's on and off changes, a canvas resize,
// and the degenerate sizes that apply nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/UIFactory.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/native/fake/FakeDisplayMetrics.h"
#include "monetisation/ads/AdsManager.h"
#include "support/FakeAdsController.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"
#include "ui/screen/BannerAreaActive.h"
#include "ui/screen/BannerAreaHeight.h"
#include "ui/screen/BannerAreaOffset.h"
#include "ui/screen/BannerAreaResizer.h"
#include "ui/screen/CanvasListener.h"
#include "ui/screen/SafeAreaHeight.h"
#include "ui/screen/SafeAreaOffset.h"
#include "ui/screen/SafeAreaResizer.h"
#include "ui/screen/Screen.h"

namespace smtest {
using engine::Vec2;
using engine::native::FakeDisplayMetrics;
using engine::native::PixelRect;
using lm::Screen;
using lmtest::FrameDriver;

// Installs a new fake and hands back the same object, so a test can change its fields after the
// fact. Only the status bar and the safe area are set here; size and density stay as the fake
// creates them.
std::shared_ptr<FakeDisplayMetrics> Display(int statusBar, PixelRect safe) {
    auto d = std::make_shared<FakeDisplayMetrics>();
    d->statusBarHeight = statusBar;
    d->safeArea = safe;
    engine::native::SetDisplayMetrics(d);
    return d;
}

TEST(Screen, TheTopStripIsTheStatusBarElseAboveTheSafeArea) {
    struct Case {
        int statusBar;
        PixelRect safe;
        float top, bottom;
    };
    // The safe area is x, y, width, height in pixels with y counted up from the bottom edge. {0,
    // 60, 1080, 2240} on a 2400 px screen leaves 60 below and 2400 - (60 + 2240) = 100 above. A
    // status bar of 96 wins over those 100 for the top strip, while the bottom strip is 60 either
    // way.
    const Case cases[] = {
        {96, {0, 0, 1080, 2400}, 96, 0},
        {96, {0, 60, 1080, 2240}, 96, 60},
        {0, {0, 60, 1080, 2240}, 100, 60},
        {0, {0, 0, 1080, 2400}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusBar);
        Display(c.statusBar, c.safe);
        // The capture follows the new metrics in every round, so the strips read below belong to
        // this case and not to the one before.
        Screen::Capture();
        EXPECT_EQ(Screen::ScreenWidth(), 1080.0f);
        EXPECT_EQ(Screen::ScreenHeight(), 2400.0f);
        EXPECT_EQ(Screen::TopOffset(), c.top);
        EXPECT_EQ(Screen::BottomOffset(), c.bottom);
    }
    engine::App::Shutdown();
}

TEST(Screen, TheDensityIsReadOnceTheTabletTestEachTime) {
    auto d = Display(0, {0, 0, 1080, 2400});
    EXPECT_FLOAT_EQ(Screen::Density(), 2.625f);
    // The density was already read once, so this change must not show in the second read.
    d->density = 1.0f;
    EXPECT_FLOAT_EQ(Screen::Density(), 2.625f);
    d->tablet = true;
    EXPECT_TRUE(Screen::IsTablet());
    d->tablet = false;
    EXPECT_FALSE(Screen::IsTablet());
    // Two calls of IsTablet give two checks on the fake, which shows that the answer is not kept
    // the way the density is.
    EXPECT_EQ(d->tabletChecks, 2);
    engine::App::Shutdown();
}

// A root canvas with its listener; a reference rectangle 1920 units high on a
// 2400 px screen whose strips are 100 px (top) and 60 px (bottom): k = 1.25,
// so the adapters work with 80 and 48 units.
class Adapters : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        // The metrics are installed before the capture that reads them. This is the case with no
        // status bar, so the top strip comes from the safe area: 2400 - 2300 = 100 px.
        Display(0, {0, 60, 1080, 2240});
        Screen::Capture();
        engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        _listener = canvas->GetObject().AddComponent<lm::CanvasListener>();
        _canvas = canvas->rectTransform();
        _reference = engine::UIFactory::CreateObject("Reference", _canvas);
        // The height of 1920 is the divisor of the whole fixture: 2400 / 1920 = 1.25, then 100 /
        // 1.25 = 80 and 60 / 1.25 = 48. Changing it changes the expected numbers of the safe area
        // tests.
        _reference->SetSizeDelta({1080, 1920});
    }
    void TearDown() override { engine::App::Shutdown(); }
    // An element at (10, 20), 200 x 100 units, with the adapter T.
    template <typename T>
    T* Element(const char* name) {
        engine::RectTransform* rt = engine::UIFactory::CreateObject(name, _canvas);
        rt->SetAnchoredPosition({10, 20});
        rt->SetSizeDelta({200, 100});
        T* adapter = rt->GetObject().AddComponent<T>();
        // The adapter gets its reference before the first frame. The tests use the same gap to set
        // isTop, useMax or a stretch, because an adapter starts and applies in the next
        // FrameDriver step.
        adapter->SetRootTransform(_reference);
        return adapter;
    }
    static engine::RectTransform* Rect(const lm::AScreenAdapter* a) {
        return a->GetComponent<engine::RectTransform>();
    }

    lm::CanvasListener* _listener = nullptr;
    engine::RectTransform* _canvas = nullptr;
    engine::RectTransform* _reference = nullptr;
};

TEST_F(Adapters, SafeAreaKindsWorkInCanvasUnits) {
    auto* heightTop = Element<lm::SafeAreaHeight>("HeightTop");
    auto* heightBottom = Element<lm::SafeAreaHeight>("HeightBottom");
    // A height adapter works on the top strip by default and an offset adapter on the bottom one,
    // so just the other two elements set isTop.
    heightBottom->isTop = false;
    auto* offsetTop = Element<lm::SafeAreaOffset>("OffsetTop");
    offsetTop->isTop = true;
    auto* offsetBottom = Element<lm::SafeAreaOffset>("OffsetBottom");
    auto* resizer = Element<lm::SafeAreaResizer>("Resizer");
    Rect(resizer)->SetStretch();
    auto* resizerMax = Element<lm::SafeAreaResizer>("ResizerMax");
    Rect(resizerMax)->SetStretch();
    resizerMax->useMax = true;
    FrameDriver::Step();  // they start and apply

    // Heights grow by the strip: 100 + 80 = 180 at the top and 100 + 48 = 148 at the bottom.
    EXPECT_EQ(Rect(heightTop)->sizeDelta(), (Vec2{200, 180}));
    EXPECT_EQ(Rect(heightBottom)->sizeDelta(), (Vec2{200, 148}));
    // Offsets move away from the edge: 20 - 80 = -60 for the top, 20 + 48 = 68 for the bottom.
    EXPECT_EQ(Rect(offsetTop)->anchoredPosition(), (Vec2{10, -60}));
    EXPECT_EQ(Rect(offsetBottom)->anchoredPosition(), (Vec2{10, 68}));
    EXPECT_EQ(Rect(resizer)->offsetMin(), (Vec2{0, 48}));
    EXPECT_EQ(Rect(resizer)->offsetMax(), (Vec2{0, -80}));
    // With useMax both edges take the larger strip, max(80, 48) = 80, so the element stays centred
    // between them.
    EXPECT_EQ(Rect(resizerMax)->offsetMin(), (Vec2{0, 80}));
    EXPECT_EQ(Rect(resizerMax)->offsetMax(), (Vec2{0, -80}));

    // Applying again starts from the values as created.
    heightTop->UpdateSafeArea();
    offsetTop->UpdateSafeArea();
    // Were the strip added to the current values instead, the height would go from 180 to 260 and
    // the offset from -60 to -140.
    EXPECT_EQ(Rect(heightTop)->sizeDelta(), (Vec2{200, 180}));
    EXPECT_EQ(Rect(offsetTop)->anchoredPosition(), (Vec2{10, -60}));
}

TEST_F(Adapters, NothingAppliesWhileAHeightIsZero) {
    auto* safe = Element<lm::SafeAreaHeight>("Safe");
    auto* banner = Element<lm::BannerAreaHeight>("Banner");
    // One counter serves both adapters, so a zero means that neither of them reported an update.
    int updates = 0;
    safe->OnUpdated.Add([&] { ++updates; });
    banner->OnUpdated.Add([&] { ++updates; });
    auto ads = std::make_shared<lmtest::FakeAdsController>();
    ads->bannerHeight = 150;
    lm::AdsManager::SetController(ads);
    struct Case {
        const char* name;
        float screenHeight, referenceHeight;
    };
    const Case cases[] = {{"no screen height", 0, 1920}, {"a negative screen height", -5, 1920},
                          {"a reference of no height", 2400, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetScreenHeight(c.screenHeight);
        _reference->SetSizeDelta({1080, c.referenceHeight});
        // In the first round this frame also starts the adapters, so the automatic apply is
        // covered as well as the two direct calls below.
        FrameDriver::Step();
        safe->UpdateSafeArea();
        banner->UpdateBannerArea();
        EXPECT_EQ(updates, 0);
        EXPECT_EQ(Rect(safe)->sizeDelta(), (Vec2{200, 100}));
        EXPECT_EQ(Rect(banner)->sizeDelta(), (Vec2{200, 100}));
    }
    Screen::SetScreenHeight(2400);
    _reference->SetSizeDelta({1080, 1920});
    safe->UpdateSafeArea();
    banner->UpdateBannerArea();
    // No frame runs after the heights are put right, so the count of two is exactly one update for
    // each direct call. It also shows that the refused attempts did not disable the adapters.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(Rect(safe)->sizeDelta(), (Vec2{200, 180}));
    // The banner's height is already in canvas units and is not divided by 1.25: 100 + 150 = 250.
    EXPECT_EQ(Rect(banner)->sizeDelta(), (Vec2{200, 250}));
}

TEST_F(Adapters, BannerKindsFollowTheBannerOnAndOff) {
    auto ads = std::make_shared<lmtest::FakeAdsController>();
    ads->bannerHeight = 150;
    lm::AdsManager::SetController(ads);
    auto* active = Element<lm::BannerAreaActive>("Active");
    auto* height = Element<lm::BannerAreaHeight>("Height");
    auto* offset = Element<lm::BannerAreaOffset>("Offset");
    auto* resizer = Element<lm::BannerAreaResizer>("Resizer");
    // The last argument insets the top edge by 30, which reads back as an offsetMax of -30. A
    // value other than zero makes it visible if the banner code touches that edge.
    Rect(resizer)->SetStretch(0, 0, 0, 30);
    FrameDriver::Step();
    // Takes the banner height now expected and checks all four kinds against their created values,
    // so the same check holds for any order of on and off.
    auto check = [&](float bottom) {
        EXPECT_EQ(active->GetObject().ActiveSelf(), bottom > 0);
        EXPECT_EQ(Rect(height)->sizeDelta(), (Vec2{200, 100 + bottom}));
        EXPECT_EQ(Rect(offset)->anchoredPosition(), (Vec2{10, 20 + bottom}));
        EXPECT_EQ(Rect(resizer)->offsetMin(), (Vec2{0, bottom}));
        EXPECT_EQ(Rect(resizer)->offsetMax(), (Vec2{0, -30}));  // the top edge is left alone
    };
    check(150);
    // The controller is asked with the reference's height in units, 1920, and not with the 2400 px
    // of the screen.
    EXPECT_EQ(ads->bannerHeightAsks.front(), 1920.0f);

    // A no-ads purchase: the banner goes; every adapter re-applies with 0.
    ads->bannerHeight = 0;
    // The fake's height is changed before the event, because the adapters ask for it while the
    // event runs: the check right after it has no frame in between.
    ads->bannerEnableChange.Invoke(false);
    check(0);
    // An inactive banner-only element still listens.
    ads->bannerHeight = 150;
    ads->bannerEnableChange.Invoke(true);
    check(150);

    // A destroyed adapter stops listening.
    engine::Object::Destroy(&offset->GetObject());
    // The frame lets the destruction take effect before the count of asks is taken.
    FrameDriver::Step();
    const std::size_t asks = ads->bannerHeightAsks.size();
    ads->bannerEnableChange.Invoke(true);
    // Three of the four adapters are left and each asks once per event; a fourth ask would come
    // from the destroyed offset.
    EXPECT_EQ(ads->bannerHeightAsks.size(), asks + 3);
}

TEST_F(Adapters, ACanvasResizeReappliesBannerAdaptersBeforeSafeAreaOnes) {
    std::vector<std::string> order;
    // The two kinds are created in turns, so the grouped order expected below cannot come from the
    // order of creation alone.
    auto* safe1 = Element<lm::SafeAreaOffset>("Safe1");
    auto* banner1 = Element<lm::BannerAreaOffset>("Banner1");
    auto* safe2 = Element<lm::SafeAreaHeight>("Safe2");
    auto* banner2 = Element<lm::BannerAreaHeight>("Banner2");
    for (lm::AScreenAdapter* a : std::initializer_list<lm::AScreenAdapter*>{safe1, banner1, safe2, banner2})
        a->OnUpdated.Add([&order, a] { order.push_back(a->GetObject().Name()); });
    _listener->OnDimensionsChanged.Add([&] { order.push_back("dimensions"); });
    FrameDriver::Steps(2);
    // The first frames log the updates of the adapters' start; they are dropped so that only the
    // resize is compared.
    order.clear();

    engine::Display::SetSize(800, 1200);
    FrameDriver::Step();
    // Within a kind the order of creation holds, and the listener's own event comes last, when
    // every adapter has already applied.
    EXPECT_EQ(order, (std::vector<std::string>{"Banner1", "Banner2", "Safe1", "Safe2", "dimensions"}));
    engine::Display::SetSize(1080, 1920);
}

}  // namespace smtest
