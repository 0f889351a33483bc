/*
 * Counts seconds in static state from a single endless routine, whose handle is kept so that a
 * later start or stop can end it.
 */
#include "game/play/TimerForGameAnalytics.h"

#include "runtime/CoroutineManager.h"
#include "services/diagnostics/DDebug.h"

namespace Client {

void TimerForGameAnalytics::StartTimer() {
    DDEBUG_LOG("[Timer] StartTimer");
    // Without this stop, a second start would leave two routines adding to _seconds.
    lm::CoroutineManager::StopCoroutineStatic(_timerCoroutine);
    _timerCoroutine = lm::CoroutineManager::StartCoroutineStatic(Count());
}

void TimerForGameAnalytics::StopTimer() {
    DDEBUG_LOG("[Timer] StopTimer");
    lm::CoroutineManager::StopCoroutineStatic(_timerCoroutine);
    _timerCoroutine = {};
}

engine::Routine TimerForGameAnalytics::Count() {
    for (;;) {
        engine::WaitForSeconds second{1.0f};
        co_await second;
        ++_seconds;
    }
}

}  // namespace Client
