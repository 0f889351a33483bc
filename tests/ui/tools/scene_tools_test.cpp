// The white overlay (fades, input, the latest call owning it, the
// screen-pressed event) and the small scene tools: one-per-process holders,
// phone and tablet visibility, rich-text links, the endless turn, the size
// copy after layout and the flying item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasDrawList.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/CanvasTestUtil.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/native/fake/FakeDisplayMetrics.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/tween/Tweens.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"
#include "ui/UiTemplates.h"
#include "ui/tools/AItemMover.h"
#include "ui/tools/CopyRectTransformComponentValues.h"
#include "ui/tools/DevOnlyObject.h"
#include "ui/tools/OnceOnScene.h"
#include "ui/tools/PhoneVisible.h"
#include "ui/tools/RichTextLinker.h"
#include "ui/tools/TabletVisible.h"
#include "ui/tools/TweenInfiniteRotate.h"
#include "ui/tools/WhiteScreen.h"

namespace sttest {
using engine::Vec2;
using lmtest::FrameDriver;

// Gives each test an empty loaded scene and the registered templates, and takes both down again,
// so objects and templates do not pass from one test to the next.
class SceneTools : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        lm::UiTemplates::Register();
    }
    // The app goes down first, while the templates its objects came from are still registered;
    // then the registry is emptied for the next SetUp.
    void TearDown() override {
        engine::App::Shutdown();
        engine::templates::TemplateRegistry::Clear();
    }
    static lm::WhiteScreen* Overlay() {
        return engine::templates::TemplateRegistry::Instantiate<lm::WhiteScreen>(
            std::string(lm::WhiteScreen::kTemplateName));
    }
};

// The three things an overlay call changes, read together so that a whole end state fits into one
// table row.
struct OverlayState {
    bool canvas;
    float alpha;
    bool blocks;
};
OverlayState State(const lm::WhiteScreen* w) {
    return {w->OverlayCanvas()->enabled(), w->OverlayGroup()->alpha(), w->OverlayGroup()->blocksRaycasts()};
}

// Follows one full round of show and hide, checking partway and after each fade. The tests give no
// frame between a call and the first checks where an immediate effect is needed.
TEST_F(SceneTools, TheOverlayFadesInSwallowsInputAndFadesOutAfterItsDelay) {
    lm::WhiteScreen* overlay = Overlay();
    ASSERT_EQ(lm::WhiteScreen::Instance(), overlay);
    // It lives in the persistent scene, so loading another scene does not take it away.
    EXPECT_TRUE(overlay->GetObject().GetScene()->IsPersistent());
    EXPECT_FALSE(State(overlay).canvas);
    // Something below it to tap.
    engine::Canvas* scene = engine::UIFactory::CreateRootCanvas("Scene", 0);
    engine::UIFactory::CreateStretched("Below", scene->rectTransform())->GetObject().AddComponent<engine::Image>();
    // Names the topmost object under one screen point. The canvases are updated first, because the
    // ray is tested against the draw list, which would otherwise not yet hold changes made since
    // the last frame.
    auto hit = [] {
        engine::Canvas::ForceUpdateCanvases();
        auto r = engine::CanvasDrawList::Raycast({100, 100});
        return r ? r->object->Name() : std::string("nothing");
    };

    int shown = 0, hidden = 0;
    overlay->Show([&] { ++shown; });
    // No frame has run since Show: the canvas and the input block are on at once, and only the
    // alpha takes time.
    EXPECT_TRUE(State(overlay).canvas);
    EXPECT_EQ(State(overlay).alpha, 0.0f);
    EXPECT_EQ(hit(), "White");  // even while still transparent
    // Partway: after 0.15 s the fade is still running and the callback has not been called. After
    // another 0.2 s, 0.35 s in all, both are finished.
    FrameDriver::RunFor(0.15);
    EXPECT_GT(State(overlay).alpha, 0.2f);
    EXPECT_LT(State(overlay).alpha, 1.0f);
    EXPECT_EQ(shown, 0);
    FrameDriver::RunFor(0.2);
    EXPECT_EQ(State(overlay).alpha, 1.0f);
    EXPECT_EQ(shown, 1);

    overlay->Hide([&] { ++hidden; }, 0.1f);
    // The delay of 0.1 s has just passed, so the overlay is still opaque; the fade and its
    // callback fall into the 0.35 s that follow.
    FrameDriver::RunFor(0.1);
    EXPECT_EQ(State(overlay).alpha, 1.0f);
    FrameDriver::RunFor(0.35);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(State(overlay).canvas);
    EXPECT_EQ(State(overlay).alpha, 0.0f);
    EXPECT_FALSE(State(overlay).blocks);
    EXPECT_EQ(hit(), "Below");
    // The hide must not call the earlier show's callback a second time.
    EXPECT_EQ(shown, 1);
}

// Two calls in the same frame, in either order. The later one decides the end state, yet the
// callback of the overtaken one still has to run, once.
TEST_F(SceneTools, TheLatestShowOrHideOwnsTheOverlay) {
    struct Case {
        const char* name;
        bool hideFirst;
        float delay;
        OverlayState end;
    };
    const Case cases[] = {
        // A hide right after a show fades out after its delay, though the fade-in had not ended.
        {"show, then hide at once", false, 0.0f, {false, 0.0f, false}},
        {"show, then hide after 0.1 s", false, 0.1f, {false, 0.0f, false}},
        // A show made while a hide waits: the hide's fade and end no longer apply.
        {"hide after 0.1 s, then show", true, 0.1f, {true, 1.0f, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lm::WhiteScreen* overlay = Overlay();
        overlay->Show();
        // Lets the first show end, so each case starts from an opaque overlay and the two calls
        // under test start equal.
        FrameDriver::RunFor(0.35);
        std::vector<std::string> ends;
        if (c.hideFirst) {
            overlay->Hide([&] { ends.push_back("hide"); }, c.delay);
            overlay->Show([&] { ends.push_back("show"); });
        } else {
            overlay->Show([&] { ends.push_back("show"); });
            overlay->Hide([&] { ends.push_back("hide"); }, c.delay);
        }
        // At 0.25 s the canvas is on in each case, even where the hide had no delay, so an
        // overtaken call cannot switch it off early. At 0.75 s the later call has reached its end.
        FrameDriver::RunFor(0.25);
        EXPECT_TRUE(State(overlay).canvas);
        FrameDriver::RunFor(0.5);
        const OverlayState s = State(overlay);
        EXPECT_EQ(s.canvas, c.end.canvas);
        EXPECT_NEAR(s.alpha, c.end.alpha, 1e-4f);
        EXPECT_EQ(s.blocks, c.end.blocks);
        // The order of the two callbacks differs between the cases and is not part of the rule, so
        // only their number is compared.
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(ends, (std::vector<std::string>{"hide", "show"}));  // each once
        // Destroyed at once and not at the end of a frame: a living overlay would remain the
        // instance when the next case creates its own.
        engine::Object::DestroyImmediate(&overlay->GetObject());
    }
}

TEST_F(SceneTools, TheScreenPressedEventFollowsDetection) {
    lm::WhiteScreen* overlay = Overlay();
    int presses = 0;
    auto c = lm::WhiteScreen::OnScreenClick.Connect([&] { ++presses; });
    // Detection is off until it is asked for, so this tap must not be counted.
    engine::PointerInput::Tap({10, 10});
    FrameDriver::Step();
    EXPECT_EQ(presses, 0);
    overlay->SetStateClickDetected(true);
    // Held over two frames, the press is reported once: the event belongs to the moment of
    // pressing and not to each frame the pointer is down.
    engine::PointerInput::Down({10, 10});
    FrameDriver::Step();
    FrameDriver::Step();  // held: no new press
    engine::PointerInput::Up({10, 10});
    FrameDriver::Step();
    EXPECT_EQ(presses, 1);
    overlay->SetStateClickDetected(false);
    engine::PointerInput::Tap({10, 10});
    FrameDriver::Step();
    EXPECT_EQ(presses, 1);

    // A second overlay keeps existing without becoming the instance.
    lm::WhiteScreen* second = Overlay();
    FrameDriver::Step();
    // The first overlay stays the instance, while the second is neither promoted nor destroyed,
    // unlike a second OnceOnScene holder.
    EXPECT_EQ(lm::WhiteScreen::Instance(), overlay);
    EXPECT_FALSE(second->IsDestroyed());
}

TEST_F(SceneTools, OnlyTheFirstHolderLives) {
    auto* first = engine::Object::Create("OnceOnScene")->AddComponent<lm::OnceOnScene>();
    auto* again = engine::Object::Create("OnceOnScene2");
    again->AddComponent<lm::OnceOnScene>();
    // A frame passes before the check, so the surplus holder's object has time to be removed.
    FrameDriver::Step();
    EXPECT_EQ(lm::OnceOnScene::Instance(), first);
    EXPECT_TRUE(first->GetObject().GetScene()->IsPersistent());
    EXPECT_EQ(engine::SceneManager::FindObject("OnceOnScene2"), nullptr);
}

TEST_F(SceneTools, PhoneTabletAndDeveloperObjectsShowWhereTheyBelong) {
    auto display = std::make_shared<engine::native::FakeDisplayMetrics>();
    engine::native::SetDisplayMetrics(display);
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet);
        // Set before the components are added, because they decide on being added: the checks
        // below follow without a frame between.
        display->tablet = tablet;
        auto* phoneOnly = engine::Object::Create("Phone");
        phoneOnly->AddComponent<lm::PhoneVisible>();
        auto* tabletOnly = engine::Object::Create("Tablet");
        tabletOnly->AddComponent<lm::TabletVisible>();
        auto* dev = engine::Object::Create("Dev");
        dev->AddComponent<lm::DevOnlyObject>();
        EXPECT_EQ(phoneOnly->ActiveSelf(), !tablet);
        EXPECT_EQ(tabletOnly->ActiveSelf(), tablet);
        // The developer object stays hidden on both kinds of device in this test.
        EXPECT_FALSE(dev->ActiveSelf());
    }
    // The fake is held in a global place and would otherwise still be there for the next test.
    engine::native::SetDisplayMetrics(nullptr);
}

TEST_F(SceneTools, ATapOnALinkReportsItsIdAndPlainTextNothing) {
    // Fixed glyph sizes make the line breaks below predictable on each machine; the tap points
    // depend on them.
    engine::TextMeasurement::Set(std::make_shared<canvastest::FakeMeasurer>());
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* rt = engine::UIFactory::CreateObject("Rules", canvas->rectTransform());
    // With the pivot at the top left, x runs to the right and y downwards as a negative number,
    // which is how the tap points are written.
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({120, 100});
    auto* text = rt->GetObject().AddComponent<engine::Text>();
    text->SetFontSize(20);
    // "Read the" / "Terms and" / "Privacy" / "Policy."
    text->SetText("Read the <link=\"terms\">Terms</link> and <link=\"privacy\">Privacy Policy</link>.");
    auto* linker = rt->GetObject().AddComponent<lm::RichTextLinker>();
    std::vector<std::string> links;
    linker->OnLink.Add([&](const std::string& id) { links.push_back(id); });
    // The text has to be laid out before a tap can be matched to a link.
    FrameDriver::Step();
    for (Vec2 at : {Vec2{25, -30}, Vec2{70, -30}, Vec2{40, -70}, Vec2{30, -10}}) {
        engine::PointerInput::Tap(canvastest::Screen(at.x, at.y));
        FrameDriver::Step();
    }
    EXPECT_EQ(links, (std::vector<std::string>{"terms", "privacy"}));
    engine::TextMeasurement::Set(nullptr);
}

TEST_F(SceneTools, TheEndlessTurnIsReplacedOnEachEnable) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* rt = engine::UIFactory::CreateObject("Ray", canvas->rectTransform());
    rt->GetObject().AddComponent<lm::TweenInfiniteRotate>();
    // The turn is already running here, so one is taken off to get the count without it.
    const std::size_t base = engine::Tweens::ActiveCount() - 1;
    FrameDriver::RunFor(1.0);
    // The turn makes 15 degrees a second, in the negative direction.
    EXPECT_NEAR(rt->localEulerAngles().z, -15.0f, 0.01f);
    FrameDriver::RunFor(1.0);
    EXPECT_NEAR(rt->localEulerAngles().z, -30.0f, 0.01f);
    rt->GetObject().SetActive(false);
    rt->GetObject().SetActive(true);
    // Switching off and on must replace the old tween and not add a second: two running at once
    // would double the speed. The angle goes on from -30, so the next second ends at -45.
    EXPECT_EQ(engine::Tweens::ActiveCount(), base + 1);
    FrameDriver::RunFor(1.0);
    EXPECT_NEAR(rt->localEulerAngles().z, -45.0f, 0.01f);
    engine::Object::Destroy(&rt->GetObject());
    // Destroy takes effect later and not at the call, so frames pass before the tween is expected
    // to be gone.
    FrameDriver::Steps(2);
    EXPECT_EQ(engine::Tweens::ActiveCount(), base);
}

TEST_F(SceneTools, SizesAreCopiedTwoFramesAfterTheStart) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* original = engine::UIFactory::CreateObject("Original", canvas->rectTransform());
    original->SetSizeDelta({300, 120});
    engine::RectTransform* a = engine::UIFactory::CreateObject("A", canvas->rectTransform());
    // B is stretched over A, so its size depends on A's as well; the test therefore compares the
    // resulting size and not the delta.
    engine::RectTransform* b = engine::UIFactory::CreateStretched("B", a);
    auto* copy = engine::Object::Create("Copy")->AddComponent<lm::CopyRectTransformComponentValues>();
    copy->_original = original;
    copy->_childs = {a, b};
    FrameDriver::Step();  // starts
    FrameDriver::Step();
    // One frame after the start both still have their old size, the default of 100 by 100 for A;
    // the copy comes in the next frame.
    EXPECT_EQ(a->size(), (Vec2{100, 100}));
    FrameDriver::Step();
    EXPECT_EQ(a->size(), (Vec2{300, 120}));
    EXPECT_EQ(b->size(), (Vec2{300, 120}));
}

// Adds nothing, so the test runs the movement of the base class itself.
struct Coin : lm::AItemMover {};

TEST_F(SceneTools, AFlyingItemMovesFadesScalesAndHides) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* rt = engine::UIFactory::CreateObject("Coin", canvas->rectTransform());
    auto* group = rt->GetObject().AddComponent<engine::CanvasGroup>();
    auto* coin = rt->GetObject().AddComponent<Coin>();
    // Inactive at the start, so the check after the first frame shows that Move switches the item
    // on.
    rt->GetObject().SetActive(false);

    engine::Sequence move = coin->Move({100, 200}, {500, 900}, 1.0f);
    FrameDriver::Step();
    EXPECT_TRUE(rt->GetObject().ActiveSelf());
    FrameDriver::RunFor(0.25);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    // Together with the 0.25 s before, this passes the flight time of 1 s. The item then rests at
    // the target, hidden, with its alpha back at 1 for the next use.
    FrameDriver::RunFor(0.8);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(rt->GetObject().ActiveSelf());
    EXPECT_NEAR(rt->position().x, 500.0f, 0.01f);
    EXPECT_NEAR(rt->position().y, 900.0f, 0.01f);
    EXPECT_EQ(group->alpha(), 1.0f);

    // Starts again from the state the first flight left: the same item, hidden and at the target.
    engine::Sequence grow = coin->MoveScale({100, 200}, {500, 900}, 1.0f);
    FrameDriver::RunFor(0.1 + 0.5);  // the quick fade, then half the flight
    // Halfway through the flight the item is at about three times its size; it then shrinks and
    // ends at 1.5.
    EXPECT_NEAR(rt->localScale().x, 3.0f, 0.05f);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f);
    // 1.25 s in all, enough for the quick fade, the 1 s flight and another 0.1 s at the end.
    FrameDriver::RunFor(0.5 + 0.1 + 0.05);
    EXPECT_FALSE(grow.IsActive());
    EXPECT_NEAR(rt->localScale().x, 1.5f, 1e-3f);
    EXPECT_FALSE(rt->GetObject().ActiveSelf());
}

}  // namespace sttest
