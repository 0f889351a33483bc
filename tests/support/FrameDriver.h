#pragma once
// Drives the engine's frame loop by hand in tests: frames of chosen lengths
// (each after the file jobs under way have finished, at most 2 s),
// the wall clock, real time outside frames, pause and focus changes.
// Time is driven in every test process (ProcessEnvironment), so real time
// moves only with frames and with AdvanceRealtime.

#include <chrono>
#include <functional>

#include "engine/core/Time.h"

namespace lmtest {

class FrameDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // One frame of dt seconds of unscaled time (scaled by Time::timeScale).
    static void Step(float dt = kFrame);
    // count frames of dt each.
    static void Steps(int count, float dt = kFrame);
    // Frames of dt until at least `seconds` of unscaled time have passed; returns the frame count.
    static int RunFor(double seconds, float dt = kFrame);
    // Frames of dt until pred holds (tested before each frame); false when
    // maxFrames ran out first.
    static bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600, float dt = kFrame);

    // Real time passing between frames (what a frame would not see otherwise).
    static void AdvanceRealtime(double seconds);
    // The wall clock: fixed at `utc`, or moved by `seconds`.
    static void SetClock(engine::Clock::TimePoint utc);
    static void AdvanceClock(double seconds);

    // Engine notifications; delivered after the next frame's queue drain.
    static void Pause();
    static void Resume();
    static void Focus(bool focused);
    // The app in the background: pause, one frame that delivers it, then
    // `seconds` of wall clock and real time without frames, then resume
    // (delivered on the next frame, which is left to the caller).
    static void Background(double seconds, float dt = kFrame);
};

}  // namespace lmtest
