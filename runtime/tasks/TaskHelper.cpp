/*
 * Turns predicates and second counts into awaitable tasks: the two predicate waits share one
 * polling coroutine, while the timed waits go straight to engine::Delay.
 */
#include "runtime/tasks/TaskHelper.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace lm {
namespace {
// seconds x 1000 in single precision, truncated, clamped to the 32-bit range.
std::chrono::milliseconds ToMilliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    if (std::isnan(ms) || ms <= 0.0f) return std::chrono::milliseconds(0);
    // 2^31 is exact as a float and 2^31 - 1 is not, so the bound is tested against 2^31; the next
    // float below it, 2147483520, still fits.
    if (ms >= 2147483648.0f) return std::chrono::milliseconds(std::numeric_limits<std::int32_t>::max());
    return std::chrono::milliseconds(static_cast<std::int32_t>(ms));
}

// Takes the predicate by value, so the coroutine owns it across its suspensions.
engine::Task<> Poll(std::function<bool()> predicate, bool wanted) {
    while (predicate() != wanted) {
        engine::Task<> pause = engine::Delay(std::chrono::milliseconds(TaskHelper::kPollMilliseconds));
        co_await pause;
    }
}
}  // namespace

engine::Task<> TaskHelper::WaitUntil(std::function<bool()> predicate) { return Poll(std::move(predicate), true); }

engine::Task<> TaskHelper::WaitWhile(std::function<bool()> predicate) { return Poll(std::move(predicate), false); }

engine::Task<> TaskHelper::WaitTick() { return engine::Delay(std::chrono::milliseconds(kTickMilliseconds)); }

engine::Task<> TaskHelper::WaitTime(float seconds) {
    // Written as a negation so that NaN, which fails the comparison, completes at once too.
    if (!(seconds > 0.0f)) return engine::Task<>::Completed();
    return engine::Delay(ToMilliseconds(seconds));
}

engine::Task<> TaskHelper::WaitTime(float seconds, const engine::CancellationTokenSource& source) {
    if (!(seconds > 0.0f)) return engine::Task<>::Completed();
    return engine::Delay(ToMilliseconds(seconds), source.Token());
}

}  // namespace lm
