/*
 * Carries out the ending of tasks: an outcome is recorded once in a shared state, and the
 * coroutines parked there are posted to the main-thread queue instead of being resumed on the
 * spot. Delays sit in one process-wide list polled by a frame hook, which ends those that are due
 * or cancelled. A suspended coroutine belongs to whoever holds its handle, first the state and
 * then the queued closure, and is destroyed with that holder if it was never resumed.
 */
#include "runtime/tasks/Task.h"

#include <algorithm>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"

namespace lm {
namespace {
// A coroutine on its way through the action queue; destroyed unresumed when
// the queue drops it.
struct Posted {
    std::coroutine_handle<> handle;
    explicit Posted(std::coroutine_handle<> h) : handle(h) {}
    Posted(const Posted&) = delete;
    ~Posted() {
        if (handle) handle.destroy();
    }
    void Resume() {
        // The handle is cleared before resuming because a coroutine that runs to its end frees its
        // own frame; the destructor would otherwise destroy it a second time.
        auto h = std::exchange(handle, {});
        if (h) h.resume();
    }
};

struct Timer {
    double due;
    std::shared_ptr<detail::TaskState> state;
    std::shared_ptr<const std::atomic<bool>> cancelled;
};

// The pending delays, polled at the start of every frame.
struct Timers {
    std::vector<Timer> items;
    bool hooked = false;

    ~Timers() {
        // End of process: free the coroutines still waiting on a delay.
        auto pending = std::move(items);
        for (auto& t : pending) t.state->Abandon();
    }

    void Poll() {
        const double now = engine::Time::realtimeSinceStartup();
        std::vector<Timer> ended;
        std::erase_if(items, [&](Timer& t) {
            const bool over = (t.cancelled && t.cancelled->load()) || now >= t.due;
            if (over) ended.push_back(std::move(t));
            return over;
        });
        for (auto& t : ended) {
            // Cancellation is tested before success, so a delay both due and cancelled in the same
            // frame ends as cancelled.
            if (t.cancelled && t.cancelled->load())
                t.state->Fail(std::make_exception_ptr(TaskCanceledError()));
            else
                t.state->Succeed();
        }
    }
};

Timers& AllTimers() {
    static Timers timers;
    return timers;
}
}  // namespace

namespace detail {
TaskState::~TaskState() {
    for (auto h : _waiting) h.destroy();
    if (_status == TaskStatus::Faulted && !_observed) {
        try {
            std::rethrow_exception(_error);
        } catch (const std::exception& e) {
            engine::Log::Error("[Task] a task failed and nobody awaited it: {}", e.what());
        } catch (...) {
            engine::Log::Error("[Task] a task failed with an unknown exception and nobody awaited it");
        }
    }
}

void TaskState::Succeed() { Finish(TaskStatus::Succeeded, nullptr); }

void TaskState::Fail(std::exception_ptr error) {
    TaskStatus status = TaskStatus::Faulted;
    // Rethrowing is how the type behind an exception_ptr is found out.
    try {
        std::rethrow_exception(error);
    } catch (const TaskCanceledError&) {
        status = TaskStatus::Canceled;
    } catch (...) {
    }
    Finish(status, std::move(error));
}

void TaskState::Finish(TaskStatus status, std::exception_ptr error) {
    // The first outcome stands; later calls change nothing.
    if (Done()) return;
    _status = status;
    _error = std::move(error);
    auto waiting = std::move(_waiting);
    _waiting.clear();
    // A waiting coroutine will receive the error when it resumes, so the destructor need not log
    // it.
    if (!waiting.empty()) _observed = true;
    for (auto h : waiting) {
        auto posted = std::make_shared<Posted>(h);
        engine::MainThreadQueue::Post([posted] { posted->Resume(); });
    }
}

// Destroying a waiter also destroys its promise, which abandons that coroutine's own unfinished
// task, so a whole chain of awaiting coroutines is freed.
void TaskState::Abandon() {
    if (!Done()) _status = TaskStatus::Canceled;
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto h : waiting) h.destroy();
}

void TaskState::RethrowIfFailed() {
    _observed = true;
    if (_error) std::rethrow_exception(_error);
}
}  // namespace detail

Task::Task() : _state(std::make_shared<detail::TaskState>()) { _state->Succeed(); }

Task Task::Delay(std::int32_t milliseconds) { return MakeDelay(milliseconds, nullptr); }

Task Task::Delay(std::int32_t milliseconds, const CancellationTokenSource& source) {
    return MakeDelay(milliseconds, source.Flag());
}

Task Task::MakeDelay(std::int32_t milliseconds, std::shared_ptr<const std::atomic<bool>> cancelled) {
    auto state = std::make_shared<detail::TaskState>();
    // Tested before the duration, so a source already cancelled gives a cancelled task even for 0
    // milliseconds.
    if (cancelled && cancelled->load()) {
        state->Fail(std::make_exception_ptr(TaskCanceledError()));
        return Task(state);
    }
    if (milliseconds <= 0) {
        state->Succeed();
        return Task(state);
    }
    auto& timers = AllTimers();
    if (!timers.hooked) {
        timers.hooked = true;
        engine::App::AddHook(engine::FramePhase::Input, [] { AllTimers().Poll(); });
    }
    // Dividing by 1000.0 keeps fractions of a second: 1500 milliseconds is due 1.5 seconds from
    // now.
    const double due = engine::Time::realtimeSinceStartup() + milliseconds / 1000.0;
    timers.items.push_back(Timer{due, state, std::move(cancelled)});
    return Task(state);
}

std::size_t Task::PendingDelays() { return AllTimers().items.size(); }

}  // namespace lm
