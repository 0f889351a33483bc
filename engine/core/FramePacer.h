#pragma once
// Paces a window's frame loop at a steady rate (60 frames a second by
// default). Frames are due at fixed times, one period apart; after a frame
// the pacer sleeps until the next one is due with a single absolute wait, so
// an idle loop wakes once a frame and no more. A frame that ran late is
// followed at once by the next, until the loop is back on its times; one
// that fell more than a period behind starts a fresh schedule from now. A
// frame whose present already waited for the display (vsync) starts the
// schedule afresh from the end of that wait. A loop with nothing to run for a
// while rests in one wait instead, its frames staying on the same times.
//
//   engine::FramePacer pacer;
//   while (running) { RunFrame(...); bool vsynced = Draw(); pacer.FrameDone(vsynced); }

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

class FramePacer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;
    // Where the pacer reads the time and how it waits; tests give their own.
    struct Source {
        std::function<TimePoint()> now;
        std::function<void(TimePoint)> sleepUntil;
        // Sleeps until `at` (TimePoint::max(): no time) unless something the
        // next frame must see comes first: then returns true at once.
        // Without one the pacer never rests.
        std::function<bool(TimePoint)> restUntil;
    };
    // The steady clock and an absolute sleep on it.
    static Source System();
    // Sleeps until `at` on the steady clock, with one absolute wait.
    static void SleepUntil(TimePoint at);
    // A span as whole seconds and nanoseconds; a steady-clock time point's
    // span since its epoch is that time on CLOCK_MONOTONIC.
    static timespec ToTimespec(Duration d);

    explicit FramePacer(double framesPerSecond = 60.0, Source source = System());

    // The frame just ended; returns when the next frame is due. A loop whose
    // frames have nothing to run before `restUntil` (later than the next
    // frame's time; TimePoint::max() for no time) rests: the frames due
    // before it are left out, and the next is the first due at or after it,
    // or, when the rest is woken sooner, the first due after the wake.
    // Returns how many frames were left out.
    std::int64_t FrameDone(bool pacedByDisplay = false, TimePoint restUntil = {});

    Duration Period() const { return _period; }
    // When the next frame is due (after FrameDone), on the source's clock.
    TimePoint NextDue() const { return _next; }
    // Waits made so far.
    std::uint64_t Waits() const { return _waits; }

private:
    Source _source;
    Duration _period;
    TimePoint _next;
    bool _started = false;
    std::uint64_t _waits = 0;
};

}  // namespace engine
