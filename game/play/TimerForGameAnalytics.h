#pragma once
// The level clock: the seconds spent in the level on screen, for the win's
// analytics and the in-level snapshot. The play engine sets the count and
// starts the clock when a level's set-up has finished, and stops it at the
// win's bookkeeping and when the level is left. It runs as a routine on the
// shared routine host (CoroutineManager): one second after the start, and
// every second after that, the count goes up by one. Main thread only.

#include <cstdint>

#include "engine/routine/Routine.h"

namespace Client {

class TimerForGameAnalytics {
public:
    TimerForGameAnalytics() = delete;

    // Stops a running clock and starts it again from the current count.
    static void StartTimer();
    static void StopTimer();
    static std::int32_t Seconds() { return _seconds; }
    static void InitializeTimer(std::int32_t secondsForStart) { _seconds = secondsForStart; }

private:
    static engine::Routine Count();

    static inline std::int32_t _seconds = 0;
    static inline engine::RoutineHandle _timerCoroutine;
};

}  // namespace Client
