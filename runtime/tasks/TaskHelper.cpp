#include "runtime/tasks/TaskHelper.h"

#include <cmath>
#include <limits>

namespace lm {
namespace {
// seconds x 1000 in single precision, truncated, clamped to the 32-bit range.
std::int32_t ToMilliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    if (std::isnan(ms) || ms <= 0.0f) return 0;
    if (ms >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(ms);
}
}  // namespace

Task TaskHelper::WaitUntil(std::function<bool()> predicate) {
    while (!predicate()) {
        Task pause = Task::Delay(kPollMilliseconds);
        co_await pause;
    }
}

Task TaskHelper::WaitWhile(std::function<bool()> predicate) {
    while (predicate()) {
        Task pause = Task::Delay(kPollMilliseconds);
        co_await pause;
    }
}

Task TaskHelper::WaitTick() { return Task::Delay(kTickMilliseconds); }

Task TaskHelper::WaitTime(float seconds) {
    if (!(seconds > 0.0f)) return Task::CompletedTask();
    return Task::Delay(ToMilliseconds(seconds));
}

Task TaskHelper::WaitTime(float seconds, const CancellationTokenSource& source) {
    if (!(seconds > 0.0f)) return Task::CompletedTask();
    return Task::Delay(ToMilliseconds(seconds), source);
}

}  // namespace lm
