// The window stack: sorting orders, the shared shadow, canvases and touch
// receivers, banner permission, the cache of kept windows, templates from the
// configuration or the resources, CloseAll, and the transitions of one window
// that overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasDrawList.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/core/App.h"
#include "engine/io/Resources.h"
#include "engine/tween/Ease.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"
#include "support/WindowsHarness.h"
#include "ui/screen/BannerAreaOffset.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/WindowConfigurationError.h"
#include "ui/windows/WindowTemplates.h"
#include "ui/windows/WindowsConfig.h"
#include "ui/windows/WindowsManager.h"

namespace wmtest {
using lmtest::FrameDriver;
using lmtest::WindowsHarness;

// Test windows: a dimmed pop-up, one that hides the banner, a shadowless
// pop-up, a shadowless full-screen screen, a kept pop-up.
struct Popup : lm::BaseWindowAnimatedPosAlpha {
    // The tests look windows up by this text: Orders prints it as the object's name, and the
    // template paths carry it after "Windows/".
    static constexpr std::string_view kTypeName = "Popup";
};
struct NoBannerPopup : lm::BaseWindowAnimatedAlpha {
    static constexpr std::string_view kTypeName = "NoBannerPopup";
};
struct ClearPopup : lm::BaseWindowAnimatedAlpha {
    static constexpr std::string_view kTypeName = "ClearPopup";
};
struct FullScreen : lm::BaseWindowAnimatedMultiple {
    static constexpr std::string_view kTypeName = "FullScreen";
};
struct KeptPopup : lm::BaseWindowAnimatedPosAlpha {
    static constexpr std::string_view kTypeName = "KeptPopup";
};
// RegisterTestWindows leaves it out; the banner element test at the end registers it with a "Bar"
// panel of its own.
struct LiftedScreen : lm::BaseWindowAnimatedMultiple {
    static constexpr std::string_view kTypeName = "LiftedScreen";
};
// No test registers a template for it, so opening it has to raise the configuration error.
struct Unregistered : lm::BaseWindowAnimatedAlpha {
    static constexpr std::string_view kTypeName = "Unregistered";
};

// The defaults make a dimmed window that allows the banner and is destroyed after it closes, so a
// caller names only what differs. The flags are captured by value because the builder must not
// refer to the parameters once this function has returned.
template <typename T>
void RegisterWindow(bool needShadow = true, bool banner = true, bool destroyAfterClose = true) {
    lm::WindowTemplates::Register<T>([=](engine::Object& root) {
        lm::UiTemplate t(root, "");
        T* w = t.template Window<T>();
        w->IsNeedShadow = needShadow;
        w->IsShowBanner = banner;
        w->IsDestroyAfterClose = destroyAfterClose;
        // The panel leaves the corner of the screen free, and the tap test relies on that when it
        // probes the shadow beside the window.
        t.Panel("Panel", "PopupPanel").End();
    });
}

// A test calls this after it has built its harness and before it opens a window of these types.
// LiftedScreen and Unregistered are left out for the tests that need them so.
void RegisterTestWindows() {
    RegisterWindow<Popup>();
    RegisterWindow<NoBannerPopup>(true, false);
    RegisterWindow<ClearPopup>(false);
    RegisterWindow<FullScreen>(false);
    // The third flag turns off destruction after closing, so GetWindow hands out the same
    // KeptPopup again while it lives.
    RegisterWindow<KeptPopup>(true, true, false);
}

enum class Kind { Popup, NoBanner, Clear, Screen };
// The "Waiting" kinds set IsShadowWaitNewWindow before they close, which keeps the shadow up for a
// window to come. The "Fast" kinds skip the animation.
enum class Op { Open, OpenFast, CloseTop, CloseTopFast, CloseTopWaiting, CloseTopFastWaiting, ShowAgain };
// Only Open and OpenFast read kind, and only ShowAgain reads index. The closing steps act on
// whatever window is on top.
struct Step {
    Op op;
    Kind kind = Kind::Popup;
    int index = 0;  // ShowAgain: the window opened index-th
};

// Gets the window without showing it; Apply shows it, so one lookup serves both the animated and
// the instant way.
lm::BaseWindow* Get(lm::WindowsManager& w, Kind kind) {
    switch (kind) {
        case Kind::Popup: return w.GetWindow<Popup>();
        case Kind::NoBanner: return w.GetWindow<NoBannerPopup>();
        case Kind::Clear: return w.GetWindow<ClearPopup>();
        case Kind::Screen: return w.GetWindow<FullScreen>();
    }
    // Every Kind returns inside the switch, so only a value outside the enum gets here.
    return nullptr;
}

// Plays one step and adds each window it opens to the list, in opening order. The list holds plain
// pointers and keeps closed windows too, so a ShowAgain step must name a window that is still
// alive. A closing step needs an open window, as TopWindow gives null without one.
void Apply(lm::WindowsManager& w, const Step& s, std::vector<lm::BaseWindow*>& opened) {
    switch (s.op) {
        case Op::Open:
            opened.push_back(Get(w, s.kind));
            w.ShowWindow(opened.back());
            break;
        case Op::OpenFast:
            opened.push_back(Get(w, s.kind));
            w.ShowFastWindow(opened.back());
            break;
        case Op::CloseTop: w.TopWindow()->Close(); break;
        case Op::CloseTopWaiting:
            // Set before the close, so that the flag already holds when the close decides what
            // becomes of the shadow.
            w.TopWindow()->IsShadowWaitNewWindow = true;
            w.TopWindow()->Close();
            break;
        case Op::CloseTopFast: w.CloseFast(w.TopWindow()); break;
        case Op::CloseTopFastWaiting:
            w.TopWindow()->IsShadowWaitNewWindow = true;
            w.CloseFast(w.TopWindow());
            break;
        case Op::ShowAgain: w.ShowWindow(opened.at(static_cast<std::size_t>(s.index))); break;
    }
}

// Windows() lists the stack from bottom to top, so walking it backwards puts the top window first,
// as the tables write it: "Popup 14", then "FullScreen 12".
std::vector<std::string> Orders(const lm::WindowsManager& w) {
    std::vector<std::string> out;
    const auto open = w.Windows();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        out.push_back((*it)->GetObject().Name() + " " + std::to_string((*it)->SortingOrder()));
    return out;
}

struct ShadowCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> orders;  // top first, at the end
    // One below the top window's order. With no window open it is 9, or still 11 after a close
    // that waits for the next window.
    int shadowOrder;
    float alphaAtTenth;  // the shadow's alpha 0.1 s after the last step
    float alphaAtEnd;
    // Expected of both canvases and both raycasters alike: they go on and off together.
    bool canvasesOn;
    std::vector<std::string> bannerCalls;  // made by the last step
};

// 0.1 s into a 0.2 s fade with the default ease.
const float kDimAtTenth = 0.7f * engine::EaseValue(engine::kDefaultEase, 0.5f);
// The recorded argument is true when the top window allows the banner or when no window is open,
// and false when the top window forbids it.
const std::string kBannerOn = "SetWindowsHidden true", kBannerOff = "SetWindowsHidden false";

// The first window takes order 12 and each later show takes two more, which leaves the odd number
// below the top window for the shadow. A window shown again moves up in the same way: with 12 and
// 14 open, showing the lower one gives it 16 and the other keeps 14, so the shadow goes to 15.
// Showing the top window again changes nothing and makes no banner call.
TEST(WindowsManager, ShadowRulesOrdersCanvasesAndBanner) {
    // An alpha of 0.7 at both moments means that the shadow did not fade at all. 0.7 followed by
    // 0.0 means that it waited for the window's hide before it faded out.
    const ShadowCase cases[] = {
        {"a dimmed pop-up over nothing", {{Op::Open, Kind::Popup}}, {"Popup 12"}, 11, kDimAtTenth, 0.7f, true,
         {kBannerOn}},
        {"a window without the banner", {{Op::Open, Kind::NoBanner}}, {"NoBannerPopup 12"}, 11, kDimAtTenth, 0.7f, true,
         {kBannerOff}},
        {"a shadowless screen", {{Op::Open, Kind::Screen}}, {"FullScreen 12"}, 11, 0.0f, 0.0f, true, {kBannerOn}},
        {"a dimmed pop-up over a screen",
         {{Op::Open, Kind::Screen}, {Op::Open, Kind::Popup}},
         {"Popup 14", "FullScreen 12"}, 13, kDimAtTenth, 0.7f, true, {kBannerOn}},
        {"a shadowless pop-up over a dimmed one",
         {{Op::Open, Kind::Popup}, {Op::Open, Kind::Clear}},
         {"ClearPopup 14", "Popup 12"}, 13, 0.7f, 0.7f, true, {kBannerOn}},
        {"closing the only window", {{Op::Open, Kind::NoBanner}, {Op::CloseTop}}, {}, 9, 0.7f, 0.0f, false,
         {kBannerOn}},
        {"closing a dimmed pop-up over a screen",
         {{Op::Open, Kind::Screen}, {Op::Open, Kind::Popup}, {Op::CloseTop}},
         {"FullScreen 12"}, 11, 0.7f, 0.0f, true, {kBannerOn}},
        {"closing a dimmed pop-up over another",
         {{Op::Open, Kind::Popup}, {Op::Open, Kind::Popup}, {Op::CloseTop}},
         {"Popup 12"}, 11, 0.7f, 0.7f, true, {kBannerOn}},
        {"closing onto a window without the banner",
         {{Op::Open, Kind::NoBanner}, {Op::Open, Kind::Popup}, {Op::CloseTop}},
         {"NoBannerPopup 12"}, 11, 0.7f, 0.7f, true, {kBannerOff}},
        {"a close that waits for the next window", {{Op::Open, Kind::Popup}, {Op::CloseTopWaiting}}, {}, 11, 0.7f,
         0.7f, true, {kBannerOn}},
        {"a lower window shown again",
         {{Op::Open, Kind::Popup}, {Op::Open, Kind::NoBanner}, {Op::ShowAgain, Kind::Popup, 0}},
         {"Popup 16", "NoBannerPopup 14"}, 15, 0.7f, 0.7f, true, {kBannerOn}},
        {"the top window shown again", {{Op::Open, Kind::NoBanner}, {Op::ShowAgain, Kind::Popup, 0}},
         {"NoBannerPopup 12"}, 11, 0.7f, 0.7f, true, {}},
        {"an instant show", {{Op::OpenFast, Kind::Popup}}, {"Popup 12"}, 11, 0.7f, 0.7f, true, {kBannerOn}},
        {"an instant close of the only window", {{Op::Open, Kind::NoBanner}, {Op::CloseTopFast}}, {}, 9, 0.0f, 0.0f,
         false, {kBannerOn}},
        {"an instant close of a dimmed pop-up over a screen",
         {{Op::Open, Kind::Screen}, {Op::Open, Kind::Popup}, {Op::CloseTopFast}},
         {"FullScreen 12"}, 11, 0.0f, 0.0f, true, {kBannerOn}},
        {"an instant close that waits", {{Op::Open, Kind::Popup}, {Op::CloseTopFastWaiting}}, {}, 11, 0.7f, 0.7f, true,
         {kBannerOn}},
        {"an instant close of a shadowless pop-up leaves the shadow's alpha",
         {{Op::Open, Kind::Popup}, {Op::CloseTopWaiting}, {Op::OpenFast, Kind::Clear}, {Op::CloseTopFast}},
         {}, 9, 0.7f, 0.7f, false, {kBannerOn}},
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so that the orders count from 12 again and no window is
        // left over from the case before.
        WindowsHarness h;
        RegisterTestWindows();
        lm::WindowsManager& w = h.Windows();
        std::vector<lm::BaseWindow*> opened;
        // Every step but the last is played to its end, so the checks see the transition of the
        // last step alone. Each case needs at least one step, because the last is taken with
        // back().
        for (std::size_t i = 0; i + 1 < c.steps.size(); ++i) {
            Apply(w, c.steps[i], opened);
            WindowsHarness::Settle();
        }
        // Calls made by the earlier steps are cut off here, since a case lists only those of its
        // last step.
        const std::size_t before = h.Ads().calls.size();
        Apply(w, c.steps.back(), opened);
        std::vector<std::string> calls(h.Ads().calls.begin() + static_cast<long>(before), h.Ads().calls.end());
        // Compared before any frame runs: the banner is told at the moment of the show or close,
        // not when the animation ends.
        EXPECT_EQ(calls, c.bannerCalls);

        // Six frames make 0.1 s. An opening is then halfway through its 0.2 s fade, while an
        // animated close is still in its 0.3 s hide and has not touched the shadow.
        FrameDriver::Steps(6);  // 0.1 s
        EXPECT_NEAR(w.Shadow()->color().a, c.alphaAtTenth, 0.01f);
        WindowsHarness::Settle();
        EXPECT_NEAR(w.Shadow()->color().a, c.alphaAtEnd, 0.001f);
        EXPECT_EQ(Orders(w), c.orders);
        EXPECT_EQ(w.ShadowCanvas()->sortingOrder(), c.shadowOrder);
        // TopWindow is null with an empty stack, so the expected value must not ask it there.
        // After a close that waits, TopOrder is back at MIN_ORDER although the shadow still stands
        // at 11.
        EXPECT_EQ(w.TopOrder(), c.orders.empty() ? lm::WindowsManager::MIN_ORDER : w.TopWindow()->SortingOrder());
        EXPECT_EQ(w.MainCanvas()->enabled(), c.canvasesOn);
        EXPECT_EQ(w.ShadowCanvas()->enabled(), c.canvasesOn);
        EXPECT_EQ(w.MainRaycaster()->enabled(), c.canvasesOn);
        EXPECT_EQ(w.ShadowRaycaster()->enabled(), c.canvasesOn);
        // Whatever the last step was, the windows left in the stack must count as showing once
        // everything has settled.
        for (lm::BaseWindow* win : w.Windows()) EXPECT_TRUE(win->IsShowing()) << win->GetObject().Name();
    }
}

TEST(WindowsManager, TheShadowTakesEveryTapBelowTheTopWindowEvenUndimmed) {
    WindowsHarness h;
    RegisterTestWindows();
    // Order 0 puts this canvas under the shadow, which stands at 11 for the first window, so only
    // the shadow can take the tap away from "Below".
    engine::Canvas* scene = engine::UIFactory::CreateRootCanvas("Scene", 0);
    engine::UIFactory::CreateStretched("Below", scene->rectTransform())->GetObject().AddComponent<engine::Image>();
    const engine::Vec2 corner{20, 20};  // outside the pop-up's panel
    auto hit = [&] {
        // Brings the canvases up to date first, so that the raycast sees the state after the
        // latest opening or closing.
        engine::Canvas::ForceUpdateCanvases();
        auto r = engine::CanvasDrawList::Raycast(corner);
        return r ? r->object->Name() : std::string("nothing");
    };
    EXPECT_EQ(hit(), "Below");
    h.Windows().OpenWindow<ClearPopup>();
    WindowsHarness::Settle();
    // The shadow is fully transparent here and still takes the tap, so what blocks taps is its
    // raycaster and not its alpha.
    EXPECT_EQ(h.Windows().Shadow()->color().a, 0.0f);
    EXPECT_EQ(hit(), "Shadow");
    h.Windows().TopWindow()->Close();
    WindowsHarness::Settle();
    // With the last window closed the shadow's raycaster is off again, and the tap gets through.
    EXPECT_EQ(hit(), "Below");
}

TEST(WindowsManager, EveryOpeningOfADestroyedAfterCloseTypeIsANewWindow) {
    WindowsHarness h;
    RegisterTestWindows();
    Popup* first = h.Windows().OpenWindow<Popup>();
    Popup* second = h.Windows().OpenWindow<Popup>();
    EXPECT_NE(first, second);
    // Both stay in the stack, the first opened at the bottom.
    EXPECT_EQ(h.Windows().Windows(), (std::vector<lm::BaseWindow*>{first, second}));

    // Closed, it lives 0.5 s after its hide (0.3 s), then goes.
    engine::Weak<Popup> gone(second);
    second->Close();
    // The hide and the wait after it end at 0.3 + 0.5 = 0.8 s. This stops at 0.7 s, with the
    // window still alive, and the next run goes on to 0.9 s, when it must be gone.
    FrameDriver::RunFor(0.3 + 0.4);
    EXPECT_TRUE(gone.Alive());
    FrameDriver::RunFor(0.2);
    EXPECT_FALSE(gone.Alive());
}

TEST(WindowsManager, AKeptWindowIsReusedAndResetUntilItIsDestroyed) {
    WindowsHarness h;
    RegisterTestWindows();
    KeptPopup* kept = h.Windows().GetWindow<KeptPopup>();
    // Changed on purpose, to show that the next GetWindow hands back the same window with the flag
    // reset.
    kept->IsShadowWaitNewWindow = true;
    EXPECT_EQ(h.Windows().GetWindow<KeptPopup>(), kept);
    EXPECT_FALSE(kept->IsShadowWaitNewWindow);

    h.Windows().ShowWindow(kept);
    WindowsHarness::Settle();
    kept->Close();
    // Long enough for a window of the other kind to be destroyed, so the same pointer on the next
    // opening proves that this one was kept.
    WindowsHarness::Settle();
    EXPECT_EQ(h.Windows().OpenWindow<KeptPopup>(), kept);
    WindowsHarness::Settle();

    // Destroyed from outside while open: skipped, and the next opening makes another.
    engine::Object::Destroy(&kept->GetObject());
    FrameDriver::Step();
    EXPECT_EQ(h.Windows().TopWindow(), nullptr);
    EXPECT_EQ(h.Windows().TopOrder(), lm::WindowsManager::MIN_ORDER);
    KeptPopup* again = h.Windows().GetWindow<KeptPopup>();
    ASSERT_NE(again, nullptr);
    // The new window may get the address of the destroyed one, so comparing pointers would prove
    // nothing. The test asks instead for a live window that is not showing yet.
    EXPECT_TRUE(engine::Weak<KeptPopup>(again).Alive());
    EXPECT_FALSE(again->IsShowing());
}

// The first case has no configuration and finds nothing in the resources. The second has a
// template in the resources but a configuration without the type, which shows that a configuration
// replaces the resources and does not add to them.
TEST(WindowsManager, ATypeWithoutATemplateIsAConfigurationErrorThatLeavesNothing) {
    struct Case {
        const char* name;
        bool withConfig;
        std::function<lm::BaseWindow*(lm::WindowsManager&)> open;
        // The type is expected with its namespace, while the template path in the first message
        // holds only the bare name.
        std::string type;
        std::string mentions;
    };
    const Case cases[] = {
        {"no template in the resources", false, [](lm::WindowsManager& w) { return w.OpenWindow<Unregistered>(); },
         "wmtest::Unregistered", "\"Windows/Unregistered\""},
        {"a configuration without the type, the resources with it", true,
         [](lm::WindowsManager& w) { return w.OpenWindow<NoBannerPopup>(); }, "wmtest::NoBannerPopup",
         "configuration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowsHarness h;
        RegisterTestWindows();
        if (c.withConfig)
            h.Windows().SetWindowsConfig(std::make_shared<lm::WindowsConfig>(std::vector<std::string>{"Windows/Popup"}));
        // Counted before the failed opening, so that an object left behind on the canvas would
        // show up as one child more.
        const std::size_t children = h.Windows().MainCanvas()->GetObject().ChildCount();
        try {
            c.open(h.Windows());
            // Reached only when the opening did not throw. The failure does not end the test, so
            // the checks below still report what was left behind.
            ADD_FAILURE() << "no error";
        } catch (const lm::WindowConfigurationError& e) {
            EXPECT_EQ(e.Type(), c.type);
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        FrameDriver::Step();
        EXPECT_EQ(h.Windows().MainCanvas()->GetObject().ChildCount(), children);
        EXPECT_FALSE(h.Windows().IsOpenedAny());
        // The error has to come before the window enters the stack, so the banner is never told
        // about it.
        EXPECT_TRUE(h.Ads().calls.empty());
        // The configured type still opens from the configuration.
        if (c.withConfig) {
            EXPECT_NE(h.Windows().OpenWindow<Popup>(), nullptr);
        }
    }
}

TEST(WindowsManager, TheConfigurationGivesTheFirstTemplateThatIsTheType) {
    WindowsHarness h;
    RegisterTestWindows();
    // A second template of the pop-up, listed first, under its own name.
    lm::WindowTemplates::Register<Popup>("Windows/PopupOther", [](engine::Object& root) {
        lm::UiTemplate t(root, "");
        t.Window<Popup>();
    });
    // The order in this list decides: the search for a Popup passes over ClearPopup, which is
    // another type, and stops at PopupOther before it reaches Popup.
    lm::WindowsConfig config({"Windows/ClearPopup", "Windows/PopupOther", "Windows/Popup"});
    EXPECT_EQ(config.GetWindow<Popup>("Popup"), "Windows/PopupOther");
    EXPECT_EQ(config.GetWindow<lm::BaseWindowAnimatedAlpha>("Alpha"), "Windows/ClearPopup");  // a derived type counts
    // FullScreen has a registered template, but this list does not name it, so the answer is
    // empty.
    EXPECT_EQ(config.GetWindow<FullScreen>("FullScreen"), std::nullopt);
    // The name remembers its template; asked for another type it gives none.
    EXPECT_EQ(config.GetWindow<FullScreen>("Popup"), std::nullopt);

    h.Windows().SetWindowsConfig(std::make_shared<lm::WindowsConfig>(config));
    Popup* popup = h.Windows().OpenWindow<Popup>();
    // The object is named after the template and not after the type, which shows which of the two
    // templates was used.
    EXPECT_EQ(popup->GetObject().Name(), "PopupOther");
    // Asking for a base type also finds an open window of a derived type.
    EXPECT_TRUE(h.Windows().IsOpened<lm::BaseWindowAnimatedPosAlpha>());
    EXPECT_FALSE(h.Windows().IsOpened<FullScreen>());

    // The shipped configuration lists the framework's windows.
    auto shipped = lm::WindowsConfig::Load();
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->GetWindow(lm::WindowType::Of<lm::BaseWindowAnimatedPosAlpha>(), "OopsWindow"),
              "Windows/OopsWindow");
}

// The three windows open at 12, 14 and 16, and closing by type must take the Popup at 12 and not
// the one on top. The others keep their orders, so 16 and 14 remain.
TEST(WindowsManager, CloseByTypeClosesTheLowestOfThatType) {
    WindowsHarness h;
    RegisterTestWindows();
    engine::Weak<Popup> low(h.Windows().OpenWindow<Popup>());
    h.Windows().OpenWindow<NoBannerPopup>();
    Popup* high = h.Windows().OpenWindow<Popup>();
    WindowsHarness::Settle();
    h.Windows().Close<Popup>();
    EXPECT_FALSE(h.Windows().IsOpened<FullScreen>());
    // Closing a type that is not open still gives a sequence that runs and ends by itself, so a
    // caller can wait for it in the same way.
    engine::Sequence none = h.Windows().Close<FullScreen>();
    EXPECT_TRUE(none.IsActive());
    WindowsHarness::Settle();
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(Orders(h.Windows()), (std::vector<std::string>{"Popup 16", "NoBannerPopup 14"}));
    EXPECT_EQ(h.Windows().TopWindow(), high);
    // Settling covers the hide and the 0.5 s after it, so the closed window is already destroyed
    // here.
    EXPECT_FALSE(low.Alive());
}

TEST(WindowsManager, CloseAllPlaysTheHidesOneAfterAnotherTopFirst) {
    WindowsHarness h;
    RegisterTestWindows();
    engine::Weak<lm::BaseWindow> bottom(h.Windows().OpenWindow<Popup>());
    engine::Weak<lm::BaseWindow> middle(h.Windows().OpenWindow<NoBannerPopup>());
    engine::Weak<lm::BaseWindow> top(h.Windows().OpenWindow<Popup>());
    // A window destroyed 0.5 s after its hide is no longer showing.
    auto showing = [](const engine::Weak<lm::BaseWindow>& w) { return w.Alive() && w->IsShowing(); };
    // The last opening is still playing: CloseAll(true) completes it at once.
    int topShown = 0;
    // Added after the opening has begun, and still called once when CloseAll completes that
    // opening.
    top->OnShowedCallback.Add([&] { ++topShown; });
    // Drops the calls of the three openings, so that only those made by CloseAll are compared.
    h.Ads().calls.clear();
    engine::Sequence all = h.Windows().CloseAll(true);
    EXPECT_EQ(topShown, 1);
    // One call for each window taken off, all made at once. Without the top Popup the
    // NoBannerPopup is on top and forbids the banner, without that one the lower Popup allows it,
    // and the empty stack allows it too.
    EXPECT_EQ(h.Ads().calls, (std::vector<std::string>{kBannerOff, kBannerOn, kBannerOn}));
    // The stack is empty straight away, although the hides have only begun to play.
    EXPECT_FALSE(h.Windows().IsOpenedAny());

    // Each hide takes 0.3 s; the last one fades the shadow out after it.
    struct Moment {
        double at;
        bool top, middle, bottom, all;
    };
    // The hides end at 0.3, 0.6 and 0.9 s and the shadow's 0.2 s fade at 1.1 s. The first four
    // moments lie 0.05 s to one side of an end of a hide, and the last lies 0.05 s after the fade.
    const Moment moments[] = {{0.25, true, true, true, true},
                              {0.35, false, true, true, true},
                              {0.65, false, false, true, true},
                              {0.95, false, false, false, true},
                              {1.15, false, false, false, false}};
    double now = 0;
    for (const Moment& m : moments) {
        // The moments count from the CloseAll, so only the time since the previous one is run.
        FrameDriver::RunFor(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(showing(top), m.top);
        EXPECT_EQ(showing(middle), m.middle);
        EXPECT_EQ(showing(bottom), m.bottom);
        EXPECT_EQ(all.IsActive(), m.all);
    }
    EXPECT_FALSE(h.Windows().MainCanvas()->enabled());
    EXPECT_EQ(h.Windows().Shadow()->color().a, 0.0f);
    EXPECT_FALSE(h.Windows().CloseAll(true).IsComplete());  // nothing to close: an empty sequence
}

// A value within a small distance of 1 counts as 1 and leaves the dim at 0.7, as 1.0005 does. Any
// other value here replaces the dim and does not scale it: 0.5 gives 0.5, not 0.35.
TEST(WindowsManager, TheTemplateShadowValueReplacesTheDimOnlyWhenItDiffers) {
    const std::pair<float, float> cases[] = {{1.0005f, 0.7f}, {0.5f, 0.5f}, {1.0f, 0.7f}};
    for (auto [value, dim] : cases) {
        SCOPED_TRACE(value);
        // Set before the harness is built, so that the value is in place by the time the manager
        // reads it.
        engine::Resources::SetOverrides({{"WindowsManager", {{"shadowAlphaValue", value}}}});
        WindowsHarness h;
        RegisterTestWindows();
        EXPECT_FLOAT_EQ(h.Windows().ShadowAlpha(), dim);
        h.Windows().OpenWindow<Popup>();
        WindowsHarness::Settle();
        EXPECT_NEAR(h.Windows().Shadow()->color().a, dim, 1e-4f);
        // The overrides are shared by the whole program and would otherwise reach the next case
        // and the tests that follow.
        engine::Resources::SetOverrides(engine::Json::object());
    }
}

// Overlapping transitions of one window: each new one completes the last.

TEST(WindowsManager, OpenAndCloseInOneFrameRunEachCallbackOnceInOrder) {
    WindowsHarness h;
    RegisterTestWindows();
    std::vector<std::string> events;
    Popup* popup = h.Windows().GetWindow<Popup>();
    popup->OnShowedCallback.Add([&] { events.push_back("showed"); });
    popup->OnHidedCallback.Add([&] { events.push_back("hided"); });
    h.Windows().ShowWindow(popup);
    // Closing completes the running show first, so "showed" is recorded inside this call, while
    // "hided" and "closed" wait for the hide to end.
    popup->Close([&] { events.push_back("closed"); });
    EXPECT_EQ(events, (std::vector<std::string>{"showed"}));
    WindowsHarness::Settle();
    // The window's own OnHidedCallback runs before the callback given to Close.
    EXPECT_EQ(events, (std::vector<std::string>{"showed", "hided", "closed"}));
    EXPECT_FALSE(h.Windows().IsOpenedAny());
    EXPECT_FALSE(h.Windows().MainCanvas()->enabled());
}

TEST(WindowsManager, AKeptWindowReopenedDuringItsHideEndsShown) {
    WindowsHarness h;
    RegisterTestWindows();
    KeptPopup* kept = h.Windows().OpenWindow<KeptPopup>();
    WindowsHarness::Settle();
    int hided = 0;
    kept->OnHidedCallback.Add([&] { ++hided; });
    kept->Close();
    // Nine frames are 0.15 s, half of the 0.3 s hide.
    FrameDriver::Steps(9);  // mid-hide
    // Opening again completes the hide at once, so its callback has run by the next line, and then
    // the same window starts to show.
    EXPECT_EQ(h.Windows().OpenWindow<KeptPopup>(), kept);
    EXPECT_EQ(hided, 1);
    WindowsHarness::Settle();
    EXPECT_TRUE(kept->IsShowing());
    EXPECT_EQ(h.Windows().TopWindow(), kept);
    // The end of the old hide must not reach into the new show: it would turn off the canvases,
    // fade the shadow out or leave the window transparent or out of place. The checks from here on
    // cover each of these.
    EXPECT_TRUE(h.Windows().MainCanvas()->enabled());
    EXPECT_NEAR(h.Windows().Shadow()->color().a, 0.7f, 1e-4f);
    EXPECT_NEAR(kept->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(kept->GetComponent<engine::RectTransform>()->anchoredPosition().y, 0.0f, 1e-3f);
}

TEST(WindowsManager, AWindowOpenedWhileTheLastOneHidesKeepsTheCanvasesOn) {
    WindowsHarness h;
    RegisterTestWindows();
    h.Windows().OpenWindow<Popup>();
    WindowsHarness::Settle();
    h.Windows().TopWindow()->Close();
    // Opened in the same frame as the close, so the first window's hide ends while this one is up.
    // That end must not turn the canvases off, as it does when no window is left.
    NoBannerPopup* next = h.Windows().OpenWindow<NoBannerPopup>();
    WindowsHarness::Settle();
    EXPECT_TRUE(next->IsShowing());
    EXPECT_TRUE(h.Windows().MainCanvas()->enabled());
    EXPECT_TRUE(h.Windows().ShadowRaycaster()->enabled());
}

TEST(WindowsManager, ACloseCallbackRunsOnceWhenTheHideEndsEvenCompletedEarly) {
    WindowsHarness h;
    RegisterTestWindows();
    Popup* popup = h.Windows().OpenWindow<Popup>();
    WindowsHarness::Settle();
    int closed = 0;
    popup->Close([&] { ++closed; });
    FrameDriver::RunFor(0.2);
    // At 0.2 s the hide of 0.3 s is still playing, so the callback must not have run.
    EXPECT_EQ(closed, 0);
    WindowsHarness::Settle();
    EXPECT_EQ(closed, 1);

    NoBannerPopup* other = h.Windows().OpenWindow<NoBannerPopup>();
    WindowsHarness::Settle();
    other->Close([&] { ++closed; });
    // Completes the hide that is already playing, so the callback runs inside this call. The
    // second count after settling shows that it does not run again at the time when the hide would
    // have ended.
    h.Windows().CloseAll(true);
    EXPECT_EQ(closed, 2);
    WindowsHarness::Settle();
    EXPECT_EQ(closed, 2);
}

// The first window starts its banner element while the manager's canvas is
// still off and unsized; once the canvas is on, the element applies again in
// the canvas's own units, whichever way the window was shown.
TEST(WindowsManager, TheFirstWindowsBannerElementsApplyInTheSizedCanvas) {
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "instant show" : "animated show");
        WindowsHarness h;
        lm::WindowTemplates::Register<LiftedScreen>([](engine::Object& root) {
            lm::UiTemplate t(root, "");
            t.Window<LiftedScreen>()->IsNeedShadow = false;
            t.Panel("Bar", "PopupPanel");
            t.Last().AddComponent<lm::BannerAreaOffset>();
            t.End();
        });
        // Set before the window is made, because the element asks for the height as soon as it
        // starts.
        h.Ads().bannerHeight = 150;
        lm::WindowsManager& w = h.Windows();
        LiftedScreen* screen = w.GetWindow<LiftedScreen>();
        // The window exists but has not been shown, so the elements start while the canvas is
        // still off.
        FrameDriver::Step();  // the window's elements start
        if (fast)
            w.ShowFastWindow(screen);
        else
            w.ShowWindow(screen);
        WindowsHarness::Settle();
        const float canvasHeight = w.MainCanvas()->rectTransform()->rect().height;
        // An assertion that ends the test, since back() on an empty list below would be undefined.
        ASSERT_FALSE(h.Ads().bannerHeightAsks.empty());
        // Rules out a canvas that never got its size, for which the next check could pass without
        // proving anything.
        EXPECT_GT(canvasHeight, 100.0f);
        // Only the last request counts: earlier ones may come from the canvas before it had its
        // size.
        EXPECT_FLOAT_EQ(h.Ads().bannerHeightAsks.back(), canvasHeight);
        EXPECT_FLOAT_EQ(screen->GetObject().Find("Bar")->GetComponent<engine::RectTransform>()->anchoredPosition().y,
                        150.0f);
    }
}

}  // namespace wmtest
