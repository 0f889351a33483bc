// SDL's mouse and touch events as the engine's pointer: clicks where they
// land, touch's synthetic mouse events and extra fingers ignored.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/SdlInput.h"
#include "support/TestEnv.h"

using engine::input::SdlInput;

namespace {

// SDL_Event is a union, so the fields must be written in the member that matches the type: motion
// for moves, button for presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Finger positions are fractions of the window: 0.5, 0.5 is pixel 270, 480 in a 540 x 960 window.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Puts one click-counting button in the middle of the display. The pointer state is static and
// outlives a test, so TearDown resets it along with the pixel ratio; a ratio of 2 left behind
// would double the next test's mouse positions.
class Input : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Display::SetSize(540, 960);
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        engine::RectTransform* rt = engine::UIFactory::CreateObject("Button", canvas->rectTransform());
        // Centred on 270, 480, the button covers x from 220 to 320 and y from 430 to 530.
        rt->SetSizeDelta({200, 200});  // 100 x 100 pixels at the middle of the window
        rt->GetObject().AddComponent<engine::Image>();
        rt->GetObject().AddComponent<engine::Button>()->onClick().Add([this] { ++clicks; });
        lmtest::RunFrames(1);
    }
    void TearDown() override {
        SdlInput::Reset();
        SdlInput::SetPixelRatio(1, 1);
    }
    // Runs a frame after each event, so a press and its release are seen in separate frames.
    void Feed(const SDL_Event& e) {
        SdlInput::Handle(e);
        lmtest::RunFrames(1);
    }
    engine::Canvas* canvas = nullptr;
    int clicks = 0;
};

TEST_F(Input, MouseClicksLandWhereThePointerIs) {
    Feed(Mouse(SDL_MOUSEMOTION, 270, 480));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 270, 480));
    EXPECT_EQ(clicks, 1);
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 20, 20));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 20, 20));
    EXPECT_EQ(clicks, 1) << "outside the button";
    // Handle is called directly because its result matters here: false tells that the event was
    // not taken for the pointer.
    EXPECT_FALSE(SdlInput::Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, 0, SDL_BUTTON_RIGHT)));
    lmtest::RunFrames(1);
    EXPECT_FALSE(engine::PointerInput::IsHeld()) << "only the left button presses";

    // A high-DPI window: points are half the drawable's pixels.
    SdlInput::SetPixelRatio(2, 2);
    // 135 x 2 and 240 x 2 give 270, 480, the middle of the button.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240));
    EXPECT_EQ(engine::PointerInput::Position(), (engine::Vec2{270, 480}));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 135, 240));
    EXPECT_EQ(clicks, 2);
}

TEST_F(Input, TouchesClickOnceAndTheirMouseCopiesAreIgnored) {
    // What SDL sends for one tap: the finger, and a made-up mouse press.
    Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    // SDL_TOUCH_MOUSEID marks mouse events made from touches; taking them as well would count one
    // tap twice.
    EXPECT_FALSE(SdlInput::Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(SdlInput::Handle(Mouse(SDL_MOUSEMOTION, 300, 500, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(SdlInput::Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f))) << "a second finger";
    lmtest::RunFrames(1);
    EXPECT_TRUE(engine::PointerInput::IsHeld());
    EXPECT_EQ(engine::PointerInput::Position(), (engine::Vec2{270, 480}));
    // Lifting the second finger must not release the press that finger 7 still holds.
    EXPECT_FALSE(SdlInput::Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f)));
    // 0.52 x 540 is about 281, still inside the button, so the release counts as a click.
    Feed(Finger(SDL_FINGERMOTION, 7, 0.52f, 0.5f));
    Feed(Finger(SDL_FINGERUP, 7, 0.52f, 0.5f));
    EXPECT_FALSE(SdlInput::Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID)));
    lmtest::RunFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(engine::PointerInput::IsHeld());

    // The next finger is followed again.
    Feed(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
    EXPECT_EQ(clicks, 2);
}

}  // namespace
