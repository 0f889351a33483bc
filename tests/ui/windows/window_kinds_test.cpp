// The animated window kinds on their own: where each kind puts its window and
// how far it has faded 0.15 s into a show or a hide, per side; the parent's
// size at the moment of the call; the position multiplier; the kinds' instant
// show and hide.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/UIFactory.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/BaseWindowAnimatedAlpha.h"
#include "ui/windows/BaseWindowAnimatedMultiple.h"
#include "ui/windows/BaseWindowAnimatedPos.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"
#include "ui/windows/BaseWindowAnimatedPosWithDrag.h"

namespace wktest {
using engine::Vec2;
using lm::Side;
using lmtest::FrameDriver;

constexpr Vec2 kParent{1000, 2000};

// A window of kind T in a parent rectangle of kParent, built by the template
// helper with the given template values, initialised without a manager.
template <typename T>
T* MakeWindow(engine::RectTransform* parent, const engine::Json& values = engine::Json::object()) {
    engine::Object* root = engine::Object::Create("Window", &parent->GetObject());
    lm::UiTemplate t(*root, "");
    T* w = t.Window<T>();
    w->ReadTemplateValues(values);
    w->InitializeWindow(nullptr);
    return w;
}

class WindowKinds : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        // Under a root canvas, as the main canvas is; the windows' own canvases nest in it.
        engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        _parent = engine::UIFactory::CreateObject("Parent", canvas->rectTransform());
        _parent->SetSizeDelta(kParent);
    }
    void TearDown() override { engine::App::Shutdown(); }
    engine::RectTransform* _parent = nullptr;
};

Vec2 Position(const lm::BaseWindow* w) { return w->GetComponent<engine::RectTransform>()->anchoredPosition(); }
float Alpha(const lm::BaseWindow* w) { return w->GetComponent<engine::CanvasGroup>()->alpha(); }

struct KindCase {
    const char* name;
    std::function<lm::BaseWindow*(engine::RectTransform*)> make;
    bool show;
    Vec2 at15;  // anchored position 0.15 s in
    float alpha15;
    Vec2 end;
    float alphaEnd;
};

// Progress 0.15 s into 0.3 s (t = 0.5): out-quad 0.75, in-quad 0.25,
// out-quart 0.9375, in-quart 0.0625; into 0.5 s (t = 0.3): out-quad 0.51.
TEST_F(WindowKinds, EachKindAndSideAtAQuarterOfASecondAndAtTheEnd) {
    auto sides = [](Side show, Side hide) {
        return engine::Json{{"_showSide", engine::EnumNameString(show)}, {"_hideSide", engine::EnumNameString(hide)}};
    };
    auto multiple = [&](lm::AnimationWindowType type, Side show, Side hide) {
        return [=](engine::RectTransform* p) {
            auto* w = MakeWindow<lm::BaseWindowAnimatedMultiple>(p);
            w->PreInitializeAnimation(type, show, hide);
            return w;
        };
    };
    const KindCase cases[] = {
        {"fade in", [](auto* p) { return MakeWindow<lm::BaseWindowAnimatedAlpha>(p); }, true, {0, 0}, 0.75f, {0, 0},
         1.0f},
        {"fade out", [](auto* p) { return MakeWindow<lm::BaseWindowAnimatedAlpha>(p); }, false, {0, 0}, 0.75f, {0, 0},
         0.0f},
        {"slide in from the left",
         [&](auto* p) { return MakeWindow<lm::BaseWindowAnimatedPos>(p, sides(Side::Left, Side::Right)); }, true,
         {-250, 0}, 1.0f, {0, 0}, 1.0f},
        {"slide out to the right",
         [&](auto* p) { return MakeWindow<lm::BaseWindowAnimatedPos>(p, sides(Side::Left, Side::Right)); }, false,
         {750, 0}, 1.0f, {1000, 0}, 1.0f},
        {"slide and fade in from above (default sides)",
         [](auto* p) { return MakeWindow<lm::BaseWindowAnimatedPosAlpha>(p); }, true, {0, 500}, 0.9375f, {0, 0}, 1.0f},
        {"slide and fade out downwards (default sides)",
         [](auto* p) { return MakeWindow<lm::BaseWindowAnimatedPosAlpha>(p); }, false, {0, -500}, 0.9375f, {0, -2000},
         0.0f},
        {"slide and fade in from the bottom",
         [&](auto* p) { return MakeWindow<lm::BaseWindowAnimatedPosAlpha>(p, sides(Side::Bottom, Side::Top)); }, true,
         {0, -500}, 0.9375f, {0, 0}, 1.0f},
        {"multiple: slide in from the right", multiple(lm::AnimationWindowType::pos, Side::Right, Side::Left), true,
         {250, 0}, 1.0f, {0, 0}, 1.0f},
        {"multiple: slide out to the left", multiple(lm::AnimationWindowType::pos, Side::Right, Side::Left), false,
         {-750, 0}, 1.0f, {-1000, 0}, 1.0f},
        {"multiple: fade in", multiple(lm::AnimationWindowType::alpha, Side::Right, Side::Left), true, {0, 0}, 0.75f,
         {0, 0}, 1.0f},
        {"multiple: fade out", multiple(lm::AnimationWindowType::alpha, Side::Top, Side::Bottom), false, {0, 0},
         0.75f, {0, 0}, 0.0f},
        {"overshooting slide in from above",
         [](auto* p) { return MakeWindow<lm::BaseWindowAnimatedPosWithDrag>(p); }, true, {0, 980}, 1.0f, {0, 0},
         1.0f},
        {"overshooting slide out downwards",
         [](auto* p) { return MakeWindow<lm::BaseWindowAnimatedPosWithDrag>(p); }, false, {0, -500}, 1.0f,
         {0, -2000}, 1.0f},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        lm::BaseWindow* w = c.make(_parent);
        // As the manager leaves it: hidden before a show, shown before a hide.
        if (c.show)
            w->HideFast();
        else
            w->ShowFast();
        const engine::Sequence seq = c.show ? w->Show() : w->Hide();
        FrameDriver::RunFor(0.15);
        EXPECT_NEAR(Position(w).x, c.at15.x, 1.0f);
        EXPECT_NEAR(Position(w).y, c.at15.y, 1.0f);
        EXPECT_NEAR(Alpha(w), c.alpha15, 0.01f);
        FrameDriver::RunFor(0.4);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_NEAR(Position(w).x, c.end.x, 0.01f);
        EXPECT_NEAR(Position(w).y, c.end.y, 0.01f);
        EXPECT_NEAR(Alpha(w), c.alphaEnd, 1e-4f);
        engine::Object::DestroyImmediate(&w->GetObject());
    }
}

TEST_F(WindowKinds, OffsetsFollowTheParentsSizeAtEachShow) {
    auto* w = MakeWindow<lm::BaseWindowAnimatedPosAlpha>(_parent);
    w->Show();
    EXPECT_EQ(Position(w), (Vec2{0, 2000}));
    FrameDriver::RunFor(0.5);
    _parent->SetSizeDelta({800, 1600});
    w->Show();
    EXPECT_EQ(Position(w), (Vec2{0, 1600}));
    EXPECT_EQ(w->GetPos(Side::Left), (Vec2{-800, 0}));
}

TEST_F(WindowKinds, AHalfMultiplierHalvesTheSlideNotItsTime) {
    auto* w = MakeWindow<lm::BaseWindowAnimatedPosAlpha>(_parent, {{"_multiplierPos", 0.5}});
    const engine::Sequence seq = w->Show();
    EXPECT_EQ(Position(w), (Vec2{0, 1000}));
    FrameDriver::RunFor(0.15);
    EXPECT_NEAR(Position(w).y, 250.0f, 1.0f);
    FrameDriver::RunFor(0.1);
    EXPECT_TRUE(seq.IsActive());
    FrameDriver::RunFor(0.1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(w->GetPos(Side::Right), (Vec2{500, 0}));
}

TEST_F(WindowKinds, InstantHidesParkTheWindowAsTheKindSays) {
    // A multiple-kind window set to slide: parked one parent width to the
    // left, it next enters from the right.
    auto* multiple = MakeWindow<lm::BaseWindowAnimatedMultiple>(_parent);
    multiple->PreInitializeAnimation(lm::AnimationWindowType::pos, Side::Right, Side::Left);
    multiple->HideFast();
    EXPECT_EQ(Position(multiple), (Vec2{-1000, 0}));
    EXPECT_FALSE(multiple->IsShowing());
    multiple->Show();
    EXPECT_EQ(Position(multiple), (Vec2{1000, 0}));
    multiple->ShowFast();
    EXPECT_EQ(Position(multiple), (Vec2{0, 0}));
    EXPECT_TRUE(multiple->IsShowing());

    // A sliding window closed instantly keeps its place; its next show starts at the show side.
    auto* pos = MakeWindow<lm::BaseWindowAnimatedPos>(_parent);
    pos->GetComponent<engine::RectTransform>()->SetAnchoredPosition({30, 40});
    pos->HideFast();
    EXPECT_EQ(Position(pos), (Vec2{30, 40}));
    pos->Show();
    EXPECT_EQ(Position(pos), (Vec2{0, 2000}));

    // Fading kinds: instant hide at alpha 0, instant show at 1 and in place.
    auto* fade = MakeWindow<lm::BaseWindowAnimatedPosAlpha>(_parent);
    fade->HideFast();
    EXPECT_EQ(Alpha(fade), 0.0f);
    fade->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -2000});
    fade->ShowFast();
    EXPECT_EQ(Alpha(fade), 1.0f);
    EXPECT_EQ(Position(fade), (Vec2{0, 0}));

    // The overshooting kind parks on its show side, and its hide ends with the canvas off.
    auto* drag = MakeWindow<lm::BaseWindowAnimatedPosWithDrag>(_parent, {{"_drag", true}, {"_dragPos", {0, -60}}});
    drag->HideFast();
    EXPECT_EQ(Position(drag), (Vec2{0, 2000}));
    drag->Show();
    EXPECT_TRUE(drag->IsShowing());
    FrameDriver::RunFor(0.5);
    EXPECT_NEAR(Position(drag).y, -60.0f, 0.5f);
    FrameDriver::RunFor(0.15);
    EXPECT_NEAR(Position(drag).y, 0.0f, 0.01f);
    drag->Hide();
    FrameDriver::RunFor(0.35);
    EXPECT_FALSE(drag->IsShowing());
}

}  // namespace wktest
