#include "support/FrameDriver.h"

#include <algorithm>
#include <chrono>

#include "engine/core/App.h"
#include "engine/task/JobsInFlight.h"

namespace lmtest {
namespace {
// Jobs still out after a wait ran to its bound (a job a test holds on purpose):
// later frames wait only for the others.
int g_held = 0;
}  // namespace

void FrameDriver::Step(float dt) {
    // File jobs under way finish first, so a frame sees their results however busy the machine is.
    constexpr std::chrono::milliseconds kBound{2000};
    if (!engine::JobsInFlight::WaitAtMost(g_held, kBound)) g_held = engine::JobsInFlight::Count();
    g_held = std::min(g_held, engine::JobsInFlight::Count());
    engine::App::RunFrame(dt);
}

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
