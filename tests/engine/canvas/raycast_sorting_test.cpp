// Draw order of canvases, raycast through canvases, raycasters, groups and
// masks, and the "changed since last draw" flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanvasTestUtil.h"
#include "engine/canvas/CanvasDrawList.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/RectMask2D.h"
#include "engine/canvas/widgets/Button.h"
#include "support/TestEnv.h"

using canvastest::MakeImage;
using canvastest::Screen;
using engine::Canvas;
using engine::CanvasDrawList;
using engine::Image;
using engine::RectTransform;
using engine::UIFactory;

namespace {

std::vector<std::string> DrawOrder() {
    std::vector<std::string> out;
    for (const auto& layer : CanvasDrawList::Build())
        for (const auto& item : layer.items) out.push_back(item.graphic->GetObject().Name());
    return out;
}

std::string HitAt(engine::Vec2 screen) {
    auto hit = CanvasDrawList::Raycast(screen);
    return hit ? hit->object->Name() : "none";
}

// A nested canvas (with its own raycaster) over the whole parent.
Canvas* NestedCanvas(const std::string& name, RectTransform* parent, bool overrideSorting, int order) {
    RectTransform* rt = UIFactory::CreateStretched(name, parent);
    auto* c = rt->GetObject().AddComponent<Canvas>();
    rt->GetObject().AddComponent<engine::GraphicRaycaster>();
    c->SetOverrideSorting(overrideSorting);
    c->SetSortingOrder(order);
    return c;
}

TEST(CanvasSorting, DrawOrderIsSortingOrderThenHierarchy) {
    Canvas* main = UIFactory::CreateRootCanvas("Main", 0);
    RectTransform* m = main->rectTransform();
    MakeImage("main-bg", m, {0, 0}, {100, 100});
    Canvas* inner = NestedCanvas("Inner", m, false, 99);  // no override: stays in Main's layer
    MakeImage("inner", inner->rectTransform(), {0, 0}, {10, 10});
    Canvas* high = NestedCanvas("High", m, true, 14);
    MakeImage("high", high->rectTransform(), {0, 0}, {10, 10});
    Canvas* low = NestedCanvas("Low", m, true, 12);
    MakeImage("low", low->rectTransform(), {0, 0}, {10, 10});
    Canvas* lowTwin = NestedCanvas("LowTwin", m, true, 12);  // same order, later in the hierarchy
    MakeImage("low-twin", lowTwin->rectTransform(), {0, 0}, {10, 10});
    MakeImage("main-tail", m, {0, 0}, {10, 10});
    Canvas* other = UIFactory::CreateRootCanvas("Other", 5);
    MakeImage("other", other->rectTransform(), {0, 0}, {10, 10});
    Canvas* under = UIFactory::CreateRootCanvas("Under", -1);
    MakeImage("under", under->rectTransform(), {0, 0}, {10, 10});

    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"under", "main-bg", "inner", "main-tail", "other", "low",
                                                     "low-twin", "high"}));
    EXPECT_EQ(inner->EffectiveSortingOrder(), 0);
    EXPECT_EQ(high->rootCanvas(), main);

    // A disabled canvas hides everything below it, nested canvases included;
    // an inactive object likewise.
    main->SetEnabled(false);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"under", "other"}));
    main->SetEnabled(true);
    low->GetObject().SetActive(false);
    high->SetSortingOrder(-5);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"high", "under", "main-bg", "inner", "main-tail", "other",
                                                     "low-twin"}));
}

TEST(CanvasRaycast, TopmostTargetOfTheHighestCanvasWins) {
    Canvas* main = UIFactory::CreateRootCanvas("Main", 0);
    RectTransform* m = main->rectTransform();
    MakeImage("bg", m, {0, 0}, {1080, 1920});
    Image* front = MakeImage("front", m, {0, 0}, {200, 200});
    Canvas* window = NestedCanvas("Window", m, true, 12);
    MakeImage("window-panel", window->rectTransform(), {300, 0}, {200, 200});

    EXPECT_EQ(HitAt(Screen(0, 0)), "front");          // later sibling over the background
    EXPECT_EQ(HitAt(Screen(300, 0)), "window-panel");  // higher canvas
    EXPECT_EQ(HitAt(Screen(0, 500)), "bg");
    front->SetRaycastTarget(false);
    EXPECT_EQ(HitAt(Screen(0, 0)), "bg");
    EXPECT_EQ(HitAt({-5, 10}), "none");  // outside the window

    auto all = CanvasDrawList::RaycastAll(Screen(300, 0));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].sortingOrder, 12);
    EXPECT_EQ(all[1].object->Name(), "bg");
}

TEST(CanvasRaycast, AnAlphaZeroShadowBlocksUntilItsRaycasterIsOff) {
    Canvas* main = UIFactory::CreateRootCanvas("Main", 0);
    RectTransform* m = main->rectTransform();
    Image* buttonImage = MakeImage("button", m, {0, 0}, {300, 120});
    auto* button = buttonImage->GetObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    // The window manager's shadow: an invisible full-screen graphic on a canvas of its own.
    Canvas* shadowCanvas = NestedCanvas("ShadowCanvas", m, true, 11);
    Image* shadow = MakeImage("shadow", shadowCanvas->rectTransform(), {0, 0}, {1080, 1920});
    shadow->SetColor(engine::Color::Black().WithAlpha(0.0f));

    EXPECT_EQ(HitAt(Screen(0, 0)), "shadow");
    engine::PointerInput::Tap(Screen(0, 0));
    lmtest::RunFrames(1);
    EXPECT_EQ(clicks, 0) << "touches on the shadow never reach what lies below";

    // Shown but not touchable: the canvas stays, its raycaster is off.
    shadowCanvas->raycaster()->SetEnabled(false);
    EXPECT_EQ(DrawOrder().back(), "shadow");
    EXPECT_EQ(HitAt(Screen(0, 0)), "button");
    engine::PointerInput::Tap(Screen(0, 0));
    lmtest::RunFrames(1);
    EXPECT_EQ(clicks, 1);

    // The main raycaster off: nothing on the main canvas takes touches either.
    main->raycaster()->SetEnabled(false);
    EXPECT_EQ(HitAt(Screen(0, 0)), "none");
}

TEST(CanvasRaycast, NonInteractableGroupStillBlocksButDoesNotClick) {
    Canvas* main = UIFactory::CreateRootCanvas("Main", 0);
    RectTransform* m = main->rectTransform();
    MakeImage("below", m, {0, 0}, {1080, 1920});
    RectTransform* panel = UIFactory::CreateStretched("Panel", m);
    auto* group = panel->GetObject().AddComponent<engine::CanvasGroup>();
    Image* img = MakeImage("button", panel, {0, 0}, {300, 120});
    auto* button = img->GetObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });

    group->SetInteractable(false);
    EXPECT_EQ(button->currentSelectionState(), engine::SelectionState::Disabled);
    EXPECT_EQ(HitAt(Screen(0, 0)), "button");
    engine::PointerInput::Tap(Screen(0, 0));
    lmtest::RunFrames(1);
    EXPECT_EQ(clicks, 0);

    group->SetInteractable(true);
    EXPECT_NE(button->currentSelectionState(), engine::SelectionState::Disabled);
    engine::PointerInput::Tap(Screen(0, 0));
    lmtest::RunFrames(1);
    EXPECT_EQ(clicks, 1);

    // Not blocking: the ray passes through the whole group, also a nested one.
    auto* inner = img->GetObject().AddComponent<engine::CanvasGroup>();
    inner->SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt(Screen(0, 0)), "below");
    inner->SetBlocksRaycasts(true);
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt(Screen(0, 0)), "below");
    group->SetEnabled(false);  // a disabled group has no effect
    EXPECT_EQ(HitAt(Screen(0, 0)), "button");
}

TEST(CanvasRaycast, NestedCanvasesWithOverrideSortingAndMasks) {
    Canvas* main = UIFactory::CreateRootCanvas("Main", 0);
    RectTransform* m = main->rectTransform();
    Canvas* a = NestedCanvas("A", m, true, 20);
    Canvas* b = NestedCanvas("B", m, true, 10);
    // B's child canvas overrides above A although B itself is below A.
    Canvas* bTop = NestedCanvas("BTop", b->rectTransform(), true, 30);
    // A nested canvas without override and without a raycaster: its graphic is not hit.
    RectTransform* plain = UIFactory::CreateStretched("Plain", a->rectTransform());
    plain->GetObject().AddComponent<Canvas>();
    MakeImage("a-plain", plain, {0, 0}, {100, 100});
    MakeImage("a", a->rectTransform(), {0, 200}, {100, 100});
    MakeImage("b", b->rectTransform(), {0, 0}, {100, 100});
    MakeImage("b-top", bTop->rectTransform(), {0, 400}, {100, 100});
    MakeImage("b-under-a", b->rectTransform(), {0, 200}, {100, 100});

    EXPECT_EQ(HitAt(Screen(0, 0)), "b");  // a-plain lies higher but its canvas has no raycaster
    EXPECT_EQ(HitAt(Screen(0, 200)), "a");
    EXPECT_EQ(HitAt(Screen(0, 400)), "b-top");
    a->SetSortingOrder(5);
    EXPECT_EQ(HitAt(Screen(0, 200)), "b-under-a");

    // A viewport mask clips hits to its rectangle.
    RectTransform* viewport = UIFactory::CreateObject("Viewport", bTop->rectTransform());
    viewport->SetAnchoredPosition({-300, 0});
    viewport->SetSizeDelta({100, 100});
    viewport->GetObject().AddComponent<engine::RectMask2D>();
    MakeImage("content", viewport, {0, 0}, {100, 400});
    EXPECT_EQ(HitAt(Screen(-300, 40)), "content");
    EXPECT_EQ(HitAt(Screen(-300, 120)), "none");
}

TEST(CanvasDrawFlags, ChangesMarkTheRootCanvasUntilDrawn) {
    Canvas* main = UIFactory::CreateRootCanvas("Main", 0);
    Canvas* other = UIFactory::CreateRootCanvas("Other", 1);
    RectTransform* m = main->rectTransform();
    Image* img = MakeImage("img", m, {0, 0}, {100, 100});
    RectTransform* second = MakeImage("second", m, {0, 0}, {10, 10})->rectTransform();
    Canvas* nested = NestedCanvas("Nested", m, true, 5);
    Image* deep = MakeImage("deep", nested->rectTransform(), {0, 0}, {10, 10});
    lmtest::RunFrames(1);
    auto drawn = [&] {
        lmtest::RunFrames(1);
        Canvas::MarkAllDrawn();
        return !Canvas::AnyChangedSinceLastDraw() && !main->ChangedSinceLastDraw() && !other->ChangedSinceLastDraw();
    };
    ASSERT_TRUE(drawn());
    lmtest::RunFrames(3);
    EXPECT_FALSE(Canvas::AnyChangedSinceLastDraw()) << "frames without changes stay clean";

    img->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(main->ChangedSinceLastDraw());
    EXPECT_FALSE(other->ChangedSinceLastDraw());
    ASSERT_TRUE(drawn());

    img->SetColor({1, 0, 0, 1});  // the same value: no change
    EXPECT_FALSE(main->ChangedSinceLastDraw());

    deep->rectTransform()->SetAnchoredPositionX(40);  // marks the root above the nested canvas
    EXPECT_TRUE(main->ChangedSinceLastDraw());
    ASSERT_TRUE(drawn());

    second->GetObject().SetAsFirstSibling();  // order only, found by the end-of-frame pass
    lmtest::RunFrames(1);
    EXPECT_TRUE(main->ChangedSinceLastDraw());
    ASSERT_TRUE(drawn());

    second->GetObject().SetActive(false);
    EXPECT_TRUE(main->ChangedSinceLastDraw());
    ASSERT_TRUE(drawn());

    main->SetEnabled(false);  // a hidden canvas is a change too
    EXPECT_TRUE(Canvas::AnyChangedSinceLastDraw());
}

}  // namespace
