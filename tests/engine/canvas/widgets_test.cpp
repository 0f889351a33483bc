// Buttons and their state transitions, toggles, sliders and scroll views
// driven by scripted pointer input.
#include <gtest/gtest.h>

#include <vector>

#include "CanvasTestUtil.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/canvas/widgets/Toggle.h"
#include "support/TestEnv.h"

using canvastest::MakeImage;
using canvastest::Screen;
using engine::PointerInput;
using engine::SelectionState;
using engine::Vec2;
using States = std::vector<SelectionState>;

namespace {

// Drives buttons, toggles, sliders and scroll views the way a finger would and checks the state,
// the look and the notifications that follow. PointerInput only queues events; Frame then runs one
// frame, in which the widgets receive them, so most checks come after a Frame. Setters and Press,
// by contrast, act at once and are checked without one. Tints fade over real frames of a sixtieth
// of a second, so tests that look at a finished fade run several frames first.
void Frame() { lmtest::RunFrames(1); }

// A button whose look follows its own rule, like a tab button.
struct StateButton : engine::Button {
    States states;
    void DoStateTransition(SelectionState s, bool instant) override {
        // Repeats of the same state are left out, so the list shows changes only and does not
        // depend on how often a state is applied again.
        if (states.empty() || states.back() != s) states.push_back(s);
        Button::DoStateTransition(s, instant);
    }
    // Lets a test call the transition directly. It changes the look to disabled while the button
    // stays interactable.
    void ForceDisabledLook() { DoStateTransition(SelectionState::Disabled, true); }
};

// Gives each test a canvas with a full-screen image at the back, so a press beside a control still
// hits something, though nothing that can be selected.
class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        root = canvas->rectTransform();
        background = MakeImage("Background", root, {0, 0}, {1080, 1920});
    }
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;
    engine::Image* background = nullptr;
};

// Starts a tint fade from its own Update, before or after the graphic's own
// place in the frame.
struct FadeStarter : engine::Component {
    engine::Graphic* graphic = nullptr;
    engine::Color target;
    bool go = false;
    void Update() override {
        // Three and a half frames long, so no step ends exactly on the target: after three steps
        // the fade is at 3 / 3.5, and the fourth completes it.
        if (go) graphic->CrossFadeTint(target, 3.5f / 60.0f);
        // One fade for each request; starting it again every frame would keep the fade from
        // getting anywhere.
        go = false;
    }
};

TEST_F(Widgets, ATintFadeStepsEveryFrameFromTheFrameItStartsAndAgainLater) {
    struct Case {
        const char* name;
        bool starterFirst;
        int framesToTarget;  // the start frame included
    };
    // Update runs in sibling order. If the starter comes first, the graphic takes its first step
    // in the same frame and arrives in 4; if it comes last, the graphic's turn has passed and the
    // start frame adds no progress, making 5.
    const Case cases[] = {{"started before the graphic's update", true, 4},
                          {"started after it", false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RectTransform* first = engine::UIFactory::CreateObject("First", root);
        engine::Image* img = MakeImage("Faded", root, {0, 0}, {100, 100});
        engine::RectTransform* last = engine::UIFactory::CreateObject("Last", root);
        // The image is created between the two empty objects, so the choice of object alone
        // decides which side of its update the starter runs on.
        auto* starter = (c.starterFirst ? first : last)->GetObject().AddComponent<FadeStarter>();
        starter->graphic = img;
        // Lets the new components start, so that frame counts below begin with the fade and not
        // with setup.
        Frame();
        // The second target starts from where the first fade ended, which shows that a graphic
        // that has finished one fade takes up stepping again.
        for (const engine::Color target : {engine::Color{0, 0, 0, 1}, engine::Color{1, 1, 1, 0.5f}}) {
            const engine::Color from = img->tint();
            starter->target = target;
            starter->go = true;
            int frames = 0;
            // Starts below zero because a fade begun after the graphic's update shows a progress
            // of 0 in its first frame, which must still pass the check for growth. Within this
            // block the name hides the object called last, which is destroyed further down.
            float last = -1.0f;
            // The limit of 20 turns a fade that never arrives into a failed count instead of an
            // endless loop.
            while (img->tint() != target && frames < 20) {
                Frame();
                ++frames;
                // Progress along the way from the start colour, every frame.
                const float done = target.a != from.a ? (img->tint().a - from.a) / (target.a - from.a)
                                                      : (img->tint().r - from.r) / (target.r - from.r);
                EXPECT_GT(done, last) << "frame " << frames;
                last = done;
            }
            EXPECT_EQ(frames, c.framesToTarget);
            EXPECT_FALSE(img->IsFading());
            Frame();
            EXPECT_EQ(img->tint(), target) << "a finished fade stays put";
        }
        // Removed at once, so the next case builds its three siblings in a clean order.
        engine::Object::DestroyImmediate(&first->GetObject());
        engine::Object::DestroyImmediate(&img->GetObject());
        engine::Object::DestroyImmediate(&last->GetObject());
    }
}

TEST_F(Widgets, ButtonStatesFollowThePointerThroughTheOverridableTransition) {
    engine::Image* img = MakeImage("Button", root, {0, 0}, {300, 100});
    img->SetColor({1, 0, 0, 1});
    auto* button = img->GetObject().AddComponent<StateButton>();
    const Vec2 on = img->rectTransform()->ScreenCenter();
    // The button reaches only 50 up from the centre, so a point 500 away is on the background.
    const Vec2 off = Screen(0, 500);

    PointerInput::Move(on);
    Frame();
    PointerInput::Down(on);
    Frame();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    // Eight frames are about 0.13 s, enough to outlast the fade.
    lmtest::RunFrames(8);  // the 0.1 s tint fade, in real time
    EXPECT_EQ(img->tint(), button->colors().pressed);
    EXPECT_EQ(img->color(), (engine::Color{1, 0, 0, 1})) << "the transition leaves the colour alone";
    PointerInput::Move(off);
    Frame();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed) << "pressed while the press lasts";
    PointerInput::Up(off);
    Frame();
    // Releasing away from the button ends the press but leaves the button selected, since nothing
    // else has been pressed.
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected);
    PointerInput::Tap(off);  // a press on something that is not a control
    Frame();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    // The first Normal comes from the button being set up. Selected stands before Pressed because
    // the press selects the button first; both happen within one frame, so only the recorded list
    // shows the step between.
    EXPECT_EQ(button->states, (States{SelectionState::Normal, SelectionState::Highlighted, SelectionState::Selected,
                                      SelectionState::Pressed, SelectionState::Selected, SelectionState::Normal}));

    button->SetInteractable(false);
    // No frame runs from here on: each change of interactability must reach the transition
    // immediately.
    EXPECT_EQ(button->states.back(), SelectionState::Disabled);
    button->SetInteractable(true);
    EXPECT_EQ(button->states.back(), SelectionState::Normal);
    auto* group = root->GetObject().AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_EQ(button->states.back(), SelectionState::Disabled) << "a group above disables at once";
    group->SetInteractable(true);
    // The instant flag skips the fade, which is why the tint can be compared straight away.
    button->ForceDisabledLook();
    EXPECT_EQ(img->tint(), button->colors().disabled) << "an instant transition sets the tint at once";
}

TEST_F(Widgets, ButtonClickListenersCanBeAddedRemovedAndCleared) {
    engine::Image* img = MakeImage("Button", root, {0, 0}, {300, 100});
    auto* button = img->GetObject().AddComponent<engine::Button>();
    std::vector<int> calls;
    // Add returns a handle, kept here because Remove needs it to tell this listener from the
    // others.
    auto first = button->onClick().Add([&] { calls.push_back(1); });
    button->onClick().Add([&] { calls.push_back(2); });
    PointerInput::Tap(img->rectTransform()->ScreenCenter());
    Frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    button->onClick().Remove(first);
    // Clicks without a pointer and calls the listeners directly, so no frame is needed before the
    // check.
    button->Press();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    button->onClick().Clear();
    PointerInput::Tap(img->rectTransform()->ScreenCenter());
    Frame();
    EXPECT_EQ(calls.size(), 3u);
    button->onClick().Add([&] { calls.push_back(3); });
    // A listener is in place again, so the unchanged count below is due to the inactive object and
    // not to an empty list.
    img->GetObject().SetActive(false);
    button->Press();
    EXPECT_EQ(calls.size(), 3u) << "an inactive button does not click";
}

TEST_F(Widgets, ToggleFlipsOnClickAndShowsItsCheck) {
    engine::Image* box = MakeImage("Toggle", root, {0, 0}, {100, 100});
    engine::Image* check = MakeImage("Check", box->rectTransform(), {0, 0}, {60, 60});
    // The check lies over the middle of the box; without hits of its own it leaves the tap to the
    // box itself.
    check->SetRaycastTarget(false);
    auto* toggle = box->GetObject().AddComponent<engine::Toggle>();
    toggle->SetGraphic(check);
    std::vector<bool> values;
    toggle->onValueChanged().Add([&](bool v) { values.push_back(v); });
    EXPECT_TRUE(toggle->isOn());
    PointerInput::Tap(box->rectTransform()->ScreenCenter());
    Frame();
    // The check is hidden by fading its tint to alpha 0, so the fade has to finish before the
    // alpha is read.
    lmtest::RunFrames(8);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->tint().a, 0.0f);
    // Turns the toggle on silently. Setting it on again is no change, so neither call adds to the
    // values, and the final list holds just the false from the first tap.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);
    toggle->SetInteractable(false);
    // A toggle that is not interactable ignores the tap and stays on.
    PointerInput::Tap(box->rectTransform()->ScreenCenter());
    Frame();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(values, (std::vector<bool>{false}));
}

TEST_F(Widgets, SliderFollowsPressAndDragAlongItsArea) {
    engine::RectTransform* area = MakeImage("Slider", root, {0, 0}, {400, 40})->rectTransform();
    engine::RectTransform* fill = engine::UIFactory::CreateStretched("Fill", area);
    engine::RectTransform* handle = MakeImage("Handle", area, {0, 0}, {40, 40})->rectTransform();
    auto* slider = area->GetObject().AddComponent<engine::Slider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> values;
    slider->onValueChanged().Add([&](float v) { values.push_back(v); });

    // The area runs from -200 to 200, so x = -100 is 100 / 400 = 0.25 along it, or 2.5 on the
    // scale from 0 to 10.
    PointerInput::Down(Screen(-100, 0));  // a quarter along
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    // The slider shows its value through anchors: the fill ends and the handle stands at the
    // normalized value.
    EXPECT_EQ(fill->anchorMax(), (Vec2{0.25f, 1}));
    EXPECT_EQ(handle->anchorMin(), (Vec2{0.25f, 0}));
    // (100 + 200) / 400 gives 7.5. At y = 30 the pointer is outside the area, which is 20 high on
    // either side, and the drag goes on all the same.
    PointerInput::Move(Screen(100, 30));  // no threshold for a slider; y does not matter
    PointerInput::Move(Screen(500, 0));   // past the end
    PointerInput::Up(Screen(500, 0));
    Frame();
    // One entry for each change: the position past the end is held at the maximum, and the release
    // at the same place adds nothing.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.0f}));

    // Grabbing the handle off its centre keeps it under the pointer.
    slider->SetValue(5);
    // All three events are worked out from the same handle position, as the handle moves only once
    // the frame runs.
    PointerInput::Down(handle->ScreenCenter() + Vec2{10, 0});
    PointerInput::Move(handle->ScreenCenter() + Vec2{50, 0});
    PointerInput::Up(handle->ScreenCenter() + Vec2{50, 0});
    Frame();
    // The 10 by which the grab missed the handle's centre is taken off: 50 - 10 = 40 to the right,
    // 240 / 400 = 0.6. Jumping to the pointer would have given 6.25.
    EXPECT_FLOAT_EQ(slider->value(), 6.0f);

    slider->SetWholeNumbers(true);
    slider->SetNormalizedValue(0.33f);
    // 0.33 of the range is 3.3, rounded to 3.
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    auto* fillImage = fill->GetObject().AddComponent<engine::Image>();
    // For a filled image the slider sets the fill amount instead of the anchors, even though the
    // image came after SetFillRect.
    fillImage->SetType(engine::ImageType::Filled);
    slider->SetValue(7);
    EXPECT_FLOAT_EQ(fillImage->fillAmount(), 0.7f);
}

TEST_F(Widgets, ScrollViewDragsItsClippedContentWithinBounds) {
    engine::RectTransform* view = engine::UIFactory::CreateObject("Scroll", root);
    view->SetSizeDelta({400, 400});
    engine::ScrollRect* scroll = engine::UIFactory::CreateScrollView("View", view);
    scroll->GetComponent<engine::RectTransform>()->SetStretch();
    // Limits the drags below to the vertical direction.
    scroll->SetHorizontal(false);
    engine::RectTransform* content = scroll->content();
    content->SetSizeDelta({0, 1000});
    MakeImage("ContentBg", content, {0, 0}, {400, 1000})->rectTransform()->SetStretch();
    engine::Image* item = MakeImage("Item", content, {0, 0}, {200, 100});
    item->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    item->rectTransform()->SetAnchoredPosition({0, -150});  // 150 below the content's top
    auto* button = item->GetObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    Frame();
    // 1 is the top of the content and 0 its bottom, so a new view starts at its top.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    // Drag up 100 px: the content follows; no click for the button under the press.
    const Vec2 start = item->rectTransform()->ScreenCenter();
    PointerInput::Down(start);
    // Screen y grows downwards, so moving up is negative. The whole way from the press counts: the
    // content ends up at 100, with nothing lost at the start of the drag.
    PointerInput::Move(start + Vec2{0, -50});
    PointerInput::Move(start + Vec2{0, -100});
    PointerInput::Up(start + Vec2{0, -100});
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
    EXPECT_EQ(clicks, 0);
    // Content of 1000 in a view of 400 can scroll by 600. At 100 there are 500 left, hence 500 /
    // 600.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 500.0f / 600.0f, 1e-4f);

    // Far past the end: clamped where the content's bottom meets the viewport's.
    PointerInput::Down(Screen(0, 0));
    PointerInput::Move(Screen(0, 1500));
    PointerInput::Up(Screen(0, 1500));
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

    // The item is scrolled out of the viewport: taps where it is drawn do not reach it.
    const Vec2 hidden = item->rectTransform()->ScreenCenter();
    PointerInput::Tap(hidden);
    Frame();
    EXPECT_EQ(clicks, 0);
    // Back at the top the item is inside the view again, and the same kind of tap clicks it.
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
    PointerInput::Tap(item->rectTransform()->ScreenCenter());
    Frame();
    EXPECT_EQ(clicks, 1);

    // Content that shrinks is pulled back into place.
    content->SetAnchoredPosition({0, 600});
    content->SetSizeDelta({0, 500});
    lmtest::RunFrames(2);
    // With a height of 500 there is only 500 - 400 = 100 to scroll, so the position of 600 is
    // brought back to 100.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
}

}  // namespace
