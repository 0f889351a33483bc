#include "support/FrameDriver.h"

#include "engine/core/App.h"

namespace lmtest {

void FrameDriver::Step(float dt) { engine::App::RunFrame(dt); }

void FrameDriver::Steps(int count, float dt) {
    for (int i = 0; i < count; ++i) Step(dt);
}

int FrameDriver::RunFor(double seconds, float dt) {
    const double start = engine::Time::unscaledTime();
    int frames = 0;
    // A small tolerance, so that 60 frames of 1/60 make one second.
    while (engine::Time::unscaledTime() - start < seconds - 1e-6) {
        Step(dt);
        ++frames;
    }
    return frames;
}

bool FrameDriver::RunUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step(dt);
    }
    return pred();
}

void FrameDriver::AdvanceRealtime(double seconds) { engine::Time::AdvanceRealtime(seconds); }

void FrameDriver::SetClock(engine::Clock::TimePoint utc) { engine::Clock::SetFixed(utc); }

void FrameDriver::AdvanceClock(double seconds) { engine::Clock::Advance(seconds); }

void FrameDriver::Pause() { engine::App::SetPaused(true); }
void FrameDriver::Resume() { engine::App::SetPaused(false); }
void FrameDriver::Focus(bool focused) { engine::App::SetFocused(focused); }

void FrameDriver::Background(double seconds, float dt) {
    Pause();
    Step(dt);
    AdvanceClock(seconds);
    AdvanceRealtime(seconds);
    Resume();
}

}  // namespace lmtest
