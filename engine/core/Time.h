#pragma once
// Frame time and the wall clock. Both can be driven by hand in tests.

#include <chrono>
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled frame time in seconds (unscaled x time scale).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    // Scaled and unscaled seconds since the first frame.
    static double time();
    static double unscaledTime();
    static std::int64_t frameCount();
    // Real seconds since start: the steady clock, or the sum of driven frame
    // times while the time is driven by hand.
    static double realtimeSinceStartup();
    // The steady-clock instant of a realtimeSinceStartup() reading (not
    // driven).
    static std::chrono::steady_clock::time_point SteadyAt(double realtime);

    // Called by the frame loop at the start of each frame.
    static void BeginFrame(float unscaledDelta);
    // Frames a loop left out because they had nothing to run (App::NextWork):
    // the frame count and the times go on as if `frames` frames of
    // `unscaledDelta` each had run; the frame time stays as it was.
    static void SkipFrames(std::int64_t frames, float unscaledDelta);
    // Driven mode: real time advances only with BeginFrame and Advance (tests).
    static void SetDriven(bool driven);
    static bool Driven();
    static void AdvanceRealtime(double seconds);
    // Back to frame 0 with time scale 1; driven mode stays as it was.
    static void Reset();
};

// The wall clock. Local time is UTC plus the zone offset at that instant.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    // Offset of local time from UTC, in seconds, at the given instant (localtime_r).
    static std::int64_t UtcOffsetSeconds(TimePoint at);
    static std::int64_t UtcOffsetSeconds() { return UtcOffsetSeconds(UtcNow()); }
    // Local wall-clock time: UTC now plus the zone offset at that instant.
    static TimePoint LocalNow();
    // A UTC instant as local wall-clock time.
    static TimePoint ToLocal(TimePoint utc);

    // Tests: freeze the clock at a point (UTC), or shift it (frozen or not).
    static void SetFixed(TimePoint at);
    static void Advance(std::chrono::milliseconds by);
    static void Advance(double seconds);
    static void UseSystem();
    static bool IsFixed();
};

}  // namespace engine
