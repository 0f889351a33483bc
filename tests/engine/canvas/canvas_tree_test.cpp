// A whole UI tree without a display: it lays out for any window size, the
// renderer's walk sees it as drawn, and scripted taps click its buttons.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CanvasTestUtil.h"
#include "engine/canvas/CanvasDrawList.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/GradientEffect.h"
#include "engine/canvas/graphics/Mask.h"
#include "engine/canvas/graphics/RectMask2D.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/ContentSizeFitter.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/VerticalLayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "support/TestEnv.h"

using engine::RectTransform;
using engine::UIFactory;
using engine::Vec2;

namespace {

// Builds a 200 x 80 image with a stretched label and puts the Button on the image's own object.
// The listener keeps the raw clicks pointer, so the counter must outlive the last click on the
// returned button.
engine::Button* MakeButton(const std::string& name, RectTransform* parent, int* clicks) {
    auto* img = canvastest::MakeImage(name, parent, {0, 0}, {200, 80});
    auto* label = UIFactory::CreateStretched(name + "Label", img->rectTransform());
    auto* text = label->GetObject().AddComponent<engine::Text>();
    text->SetText(name);
    // The label covers the whole image. With its raycast target off, a tap lands on the image, the
    // object that holds the Button.
    text->SetRaycastTarget(false);
    auto* button = img->GetObject().AddComponent<engine::Button>();
    button->onClick().Add([clicks] { ++*clicks; });
    return button;
}

// Takes corners in screen pixels and allows 0.01 on each side, so a corner lying exactly on the
// window's edge passes. The display size is read at the call, so the window must be set first.
bool InsideWindow(const std::array<Vec2, 4>& corners) {
    for (const auto& c : corners)
        if (c.x < -0.01f || c.y < -0.01f || c.x > engine::Display::Width() + 0.01f ||
            c.y > engine::Display::Height() + 0.01f)
            return false;
    return true;
}

// The tree is built once and taken through five window sizes, so click counts add up: each size
// gives every menu button one click and the first button a second one after the pop-up closes,
// ending at 10, 5 and 5.
TEST(CanvasTree, LaysOutForAnyWindowAndScriptedTapsClickItsButtons) {
    engine::TextMeasurement::Set(std::make_shared<canvastest::FakeMeasurer>());
    engine::Canvas* main = UIFactory::CreateRootCanvas("Main");
    RectTransform* menu = UIFactory::CreateObject("Menu", main->rectTransform());
    // The height of 0 is only a start value: the fitter below replaces it with the column's
    // preferred height, while the width of 600 stays.
    menu->SetSizeDelta({600, 0});
    auto* column = menu->GetObject().AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(40);
    column->SetPadding({20, 20, 20, 20});
    // Children are widened to the column, so the 200-wide buttons become 600 - 20 - 20 = 560, but
    // they are not stretched in height.
    column->SetChildForceExpand(true, false);
    menu->GetObject().AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    int clicks[3] = {};
    std::vector<engine::Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(MakeButton("Play" + std::to_string(i), menu, &clicks[i]));
        // The preferred height of 150 takes the place of the 80 that MakeButton gave the image.
        buttons.back()->GetObject().AddComponent<engine::LayoutElement>()->SetPreferredHeight(150);
    }

    // A pop-up over a dimming shadow, both off to begin with.
    RectTransform* shadowRt = UIFactory::CreateStretched("Shadow", main->rectTransform());
    auto* shadowCanvas = shadowRt->GetObject().AddComponent<engine::Canvas>();
    shadowCanvas->SetOverrideSorting(true);
    // Order 11 puts the shadow over the menu's canvas and 12 puts the pop-up over the shadow, so
    // the close button can still be tapped while the menu is covered.
    shadowCanvas->SetSortingOrder(11);
    shadowRt->GetObject().AddComponent<engine::GraphicRaycaster>();
    // Fully transparent but still a raycast target: the blocked tap further down relies on this
    // image being hit at alpha 0.
    shadowRt->GetObject().AddComponent<engine::Image>()->SetColor(engine::Color::Black().WithAlpha(0));
    RectTransform* popupRt = UIFactory::CreateStretched("Popup", main->rectTransform());
    auto* popup = popupRt->GetObject().AddComponent<engine::Canvas>();
    popup->SetOverrideSorting(true);
    popup->SetSortingOrder(12);
    popupRt->GetObject().AddComponent<engine::GraphicRaycaster>();
    int closes = 0;
    engine::Button* close = MakeButton("Close", popupRt, &closes);
    close->GetComponent<RectTransform>()->SetAnchors({1, 1}, {1, 1});
    close->GetComponent<RectTransform>()->SetPivot({1, 1});
    // With anchor and pivot both at the top-right, this offset is the gap between the button's own
    // corner and the canvas corner, in canvas units.
    close->GetComponent<RectTransform>()->SetAnchoredPosition({-20, -20});
    // A second listener beside the counting one from MakeButton, so one tap both counts a close
    // and switches both canvases off.
    close->onClick().Add([&] {
        popup->SetEnabled(false);
        shadowCanvas->SetEnabled(false);
    });
    // Both must start off, or the shadow would take the first round of taps meant for the menu.
    popup->SetEnabled(false);
    shadowCanvas->SetEnabled(false);

    // The last size gives a scale that is not a round number: the smaller of 333 / 1080 and 777 /
    // 1920, about 0.308.
    const std::pair<int, int> sizes[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {720, 1600}, {333, 777}};
    int expected[3] = {};
    for (auto [w, h] : sizes) {
        engine::Display::SetSize(w, h);
        lmtest::RunFrames(1);
        const std::string at = std::to_string(w) + "x" + std::to_string(h);
        // The sum is 570 canvas units for every window, because the scale factor changes pixels
        // and not the layout.
        EXPECT_FLOAT_EQ(menu->rect().height, 20 + 3 * 150 + 2 * 40 + 20) << at;
        for (int i = 0; i < 3; ++i) {
            auto* rt = buttons[static_cast<std::size_t>(i)]->GetComponent<RectTransform>();
            // Stops the test at once, since a tap outside the window would make the click counts
            // below meaningless.
            ASSERT_TRUE(InsideWindow(rt->GetScreenCorners())) << at << " button " << i;
            EXPECT_NEAR(rt->rect().width, 560, 1e-3f) << at;
            engine::PointerInput::Tap(rt->ScreenCenter());
            lmtest::RunFrames(1);
            ++expected[i];
            // All three counters are compared after each tap, so a tap that lands on a
            // neighbouring button fails too.
            EXPECT_EQ(clicks[0], expected[0]) << at;
            EXPECT_EQ(clicks[1], expected[1]) << at;
            EXPECT_EQ(clicks[2], expected[2]) << at;
        }
        // The pop-up's close button sits 20 units in from the window's top-right corner.
        const auto corners = close->GetComponent<RectTransform>()->GetScreenCorners();
        const float k = main->scaleFactor();
        // The gap scales with the canvas: at 540 x 960 the factor is 0.5 and the corner is at
        // (530, 10).
        EXPECT_NEAR(corners[2].x, w - 20 * k, 0.01f) << at;
        EXPECT_NEAR(corners[2].y, 20 * k, 0.01f) << at;

        // With the pop-up open, the shadow swallows taps on the menu; closing it frees the menu.
        popup->SetEnabled(true);
        shadowCanvas->SetEnabled(true);
        auto* first = buttons[0]->GetComponent<RectTransform>();
        engine::PointerInput::Tap(first->ScreenCenter());
        lmtest::RunFrames(1);
        EXPECT_EQ(clicks[0], expected[0]) << at;
        engine::PointerInput::Tap(close->GetComponent<RectTransform>()->ScreenCenter());
        lmtest::RunFrames(1);
        engine::PointerInput::Tap(first->ScreenCenter());
        lmtest::RunFrames(1);
        // The same point that was blocked above reaches the button now that the close click has
        // disabled both canvases.
        EXPECT_EQ(clicks[0], ++expected[0]) << at;
    }
    EXPECT_EQ(closes, 5);
}

// The pixel numbers in this test hold for a 1080 x 1920 window at scale 1, which it takes from its
// starting state and does not set.
TEST(CanvasTree, TheDrawWalkGivesPlacementAlphaClipsAndMasks) {
    engine::Canvas* main = UIFactory::CreateRootCanvas("Main");
    main->GetObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* panel = UIFactory::CreateObject("Panel", main->rectTransform());
    panel->SetSizeDelta({200, 100});
    panel->GetObject().AddComponent<engine::RectMask2D>();
    panel->GetObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    auto* img = canvastest::MakeImage("Img", panel, {50, 0}, {200, 50});
    img->SetColor({1, 1, 1, 0.8f});
    img->SetTint({0.5f, 0.5f, 0.5f, 1});
    img->GetObject().AddComponent<engine::GradientEffect>()->SetColors({1, 0, 0, 1}, {0, 0, 1, 1});
    auto* maskImg = canvastest::MakeImage("MaskShape", main->rectTransform(), {0, 500}, {100, 100});
    maskImg->GetObject().AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
    // The bar is 300 wide under a shape 100 wide, so 100 units stick out on each side.
    canvastest::MakeImage("Masked", maskImg->rectTransform(), {0, 0}, {300, 20});

    auto layers = engine::CanvasDrawList::Build();
    ASSERT_EQ(layers.size(), 1u);
    // The items come in tree order: Img, MaskShape, Masked. The panel has no graphic of its own
    // and adds no item.
    ASSERT_EQ(layers[0].items.size(), 3u);
    const auto& item = layers[0].items[0];
    EXPECT_EQ(item.graphic, img);
    // The alphas of the two nested groups multiply: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(item.inheritedAlpha, 0.25f);
    // The image's own alpha joins in, 0.8 x 0.25 = 0.2, and the tint halves red from 1 to 0.5.
    EXPECT_FLOAT_EQ(item.color.a, 0.2f);
    EXPECT_FLOAT_EQ(item.color.r, 0.5f);
    ASSERT_NE(item.gradient, nullptr);
    // Canvas (50, 0) with 200 x 50 is screen x 490..690, y 935..985 (y down).
    EXPECT_EQ(item.screenCorners[0], (Vec2{490, 985}));
    EXPECT_EQ(item.screenCorners[2], (Vec2{690, 935}));
    ASSERT_TRUE(item.clipScreen.has_value());
    // The clip is the panel's box and not the image's: 200 x 100 around (540, 960) starts at (440,
    // 910).
    EXPECT_EQ(*item.clipScreen, (engine::Rect{440, 910, 200, 100}));

    const auto& shape = layers[0].items[1];
    const auto& masked = layers[0].items[2];
    EXPECT_FALSE(shape.visible) << "the mask's own graphic clips but is not drawn";
    EXPECT_TRUE(masked.visible);
    ASSERT_EQ(masked.masks.size(), 1u);
    EXPECT_EQ(masked.masks[0].graphic, maskImg);
    // A shape mask is listed in masks, while clipScreen stays empty because no RectMask2D is above
    // this image.
    EXPECT_FALSE(masked.clipScreen.has_value());
    // The mask also clips hits: the masked bar sticks out of the 100 x 100 shape.
    auto hit = engine::CanvasDrawList::Raycast(canvastest::Screen(40, 500));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Name(), "Masked");
    // 120 units from the centre is inside the bar, which reaches 150, but outside the shape, which
    // reaches 50.
    EXPECT_FALSE(engine::CanvasDrawList::Raycast(canvastest::Screen(120, 500)).has_value());
}

TEST(CanvasTree, QuietFramesLeaveTheTreeAloneAndEveryChangeIsLaidOutAtTheFrameEnd) {
    engine::Canvas* canvas = UIFactory::CreateRootCanvas("Canvas");
    RectTransform* root = canvas->rectTransform();
    engine::Display::SetSize(540, 960);
    RectTransform* panel = UIFactory::CreateObject("Panel", root);
    panel->SetSizeDelta({100, 100});
    RectTransform* child = UIFactory::CreateStretched("Child", panel);
    int changes = 0;
    engine::Connection c = child->OnSizeChanged().Connect([&] { ++changes; });
    lmtest::RunFrames(1);
    // Drops whatever notifications the set-up caused, so that only later changes are counted.
    changes = 0;
    // Both windows used here have the reference's aspect, so the root measures 1080 x 1920 units
    // in each and one stored size serves all steps.
    const Vec2 screenSize = root->size();

    lmtest::RunFrames(3);
    EXPECT_EQ(changes, 0);

    struct Step {
        const char* name;
        std::function<void()> change;
        Vec2 childSize;
        int sizeChanges;
    };
    // The steps build on each other: the panel stays at 200 x 100 from the first step until the
    // last one resizes it.
    const Step steps[] = {
        {"a parent resized", [&] { panel->SetSizeDelta({200, 100}); }, {200, 100}, 1},
        {"a child made elsewhere", [&] { UIFactory::CreateObject("Other", root); }, {200, 100}, 0},
        {"the root's rectangle set by hand is the screen's again", [&] { root->SetSizeDelta({5, 5}); }, {200, 100}, 0},
        {"the window resized", [&] { engine::Display::SetSize(1080, 1920); }, {200, 100}, 0},
        {"a parent moved and resized in one frame", [&] {
             // Two setters before one frame must give a single size notification.
             panel->SetAnchoredPosition({10, 10});
             panel->SetSizeDelta({50, 60});
         }, {50, 60}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        lmtest::RunFrames(1);
        // The child is stretched over the panel, so its size is always the panel's.
        EXPECT_EQ(child->size(), step.childSize);
        EXPECT_EQ(changes, step.sizeChanges);
        changes = 0;
        EXPECT_EQ(root->size(), screenSize) << "the reference resolution, whatever the window";
        lmtest::RunFrames(2);
        EXPECT_EQ(changes, 0) << "nothing more on quiet frames";
    }
}

}  // namespace
