// The frame-rate readout on driven frames: refreshed once a second of scaled
// time with the last frame's unscaled rate.
#include <gtest/gtest.h>

#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/Time.h"
#include "services/diagnostics/FPS.h"
#include "support/FrameDriver.h"

namespace {

using lmtest::FrameDriver;

struct Readout {
    engine::Text* text = nullptr;
    lm::FPS* fps = nullptr;
};

Readout MakeReadout(bool withText = true) {
    engine::RectTransform* rt = engine::UIFactory::CreateObject("FPS");
    Readout r;
    if (withText) {
        r.text = rt->GetObject().AddComponent<engine::Text>();
        r.text->SetText("FPS");
    }
    r.fps = rt->GetObject().AddComponent<lm::FPS>();
    r.fps->SetText(r.text);
    return r;
}

TEST(FpsReadout, ShowsTheLastFrameRateOnceASecond) {
    Readout r = MakeReadout();
    FrameDriver::Steps(45, 0.02f);  // 0.9 s: not yet
    EXPECT_EQ(r.text->text(), "FPS");
    FrameDriver::Steps(10, 0.02f);
    EXPECT_EQ(r.text->text(), "FPS: 50.0");

    // The rate of the frame that ends the next second, with no averaging.
    FrameDriver::Steps(40, 0.02f);  // the next refresh is later than 0.8 s from here
    EXPECT_EQ(r.text->text(), "FPS: 50.0");
    FrameDriver::Steps(20, 0.08f);
    EXPECT_EQ(r.text->text(), "FPS: 12.5");
}

TEST(FpsReadout, RefreshesOnScaledTimeButMeasuresRealFrames) {
    Readout r = MakeReadout();
    engine::Time::SetTimeScale(2.0f);
    FrameDriver::Steps(30, 0.02f);  // 0.6 s of real time, 1.2 s of game time
    EXPECT_EQ(r.text->text(), "FPS: 50.0");
    EXPECT_FLOAT_EQ(r.fps->Fps(), 50.0f);
}

TEST(FpsReadout, AZeroLengthFrameKeepsTheLastRate) {
    Readout r = MakeReadout();
    FrameDriver::RunFor(1.1, 0.02f);
    ASSERT_EQ(r.text->text(), "FPS: 50.0");
    FrameDriver::Step(0.0f);
    r.fps->RefreshFps();
    EXPECT_EQ(r.text->text(), "FPS: 50.0");
    EXPECT_FLOAT_EQ(r.fps->Fps(), 50.0f);
}

TEST(FpsReadout, WorksWithoutAText) {
    Readout r = MakeReadout(false);
    FrameDriver::RunFor(1.1, 0.025f);
    EXPECT_FLOAT_EQ(r.fps->Fps(), 40.0f);
}

}  // namespace
