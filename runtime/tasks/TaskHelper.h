#pragma once
// Awaitable waits for code written as asynchronous tasks (engine/task/Task.h):
// until or while a predicate holds, a short tick, a number of seconds.

#include <cstdint>
#include <functional>

#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"

namespace lm {

class TaskHelper {
public:
    // Tests the predicate at once, inside the call (an already true predicate
    // gives a completed task and schedules nothing), then after each pause
    // of 2 ms, which in practice means at most once per frame. A predicate
    // that throws ends the task with that failure.
    static engine::Task<> WaitUntil(std::function<bool()> predicate);
    static engine::Task<> WaitWhile(std::function<bool()> predicate);
    // A delay of 10 ms.
    static engine::Task<> WaitTick();
    // Completed at once for 0 or fewer seconds (or not a number); otherwise a
    // delay of seconds x 1000 milliseconds, truncated toward zero, at most
    // 2^31 - 1 ms (about 24.8 days).
    static engine::Task<> WaitTime(float seconds);
    // As above, ending as cancelled when the source is cancelled first.
    static engine::Task<> WaitTime(float seconds, const engine::CancellationTokenSource& source);

    static constexpr std::int32_t kPollMilliseconds = 2;
    static constexpr std::int32_t kTickMilliseconds = 10;
};

}  // namespace lm
