#pragma once
// A small awaitable for asynchronous code on the main thread, enough for
// TaskHelper's waits; it keeps the shape of the engine's task type so that
// callers can move over to it unchanged.
//
//   lm::Task ShowWhenReady(Ad* ad) {               // parameters by value
//       lm::Task ready = lm::TaskHelper::WaitUntil([ad] { return ad->IsLoaded(); });
//       co_await ready;                            // goes on from the main-thread queue
//       ad->Show();
//   }
//
// A function returning Task is a coroutine that starts at once, inside the
// call, and runs until its first wait; it goes on whether or not anyone keeps
// the returned Task (a shared handle to its outcome). When an awaited task
// ends, the awaiting coroutine is posted to the main-thread action queue, so
// it never runs inside the code that ended the task. Awaiting a task that
// has ended goes on at once.
//
// A task ends succeeded, faulted (an exception escaped its body) or cancelled
// (a TaskCanceledError escaped, e.g. from awaiting a cancelled delay).
// Awaiting rethrows the failure or the TaskCanceledError. A failure that
// nobody awaits or reads is logged when the last handle to it goes.
//
// Delays count real time (engine::Time::realtimeSinceStartup, driven by hand
// in tests) and end at the start of the first frame at or after their due
// time, before the frame's queue drain. Main thread only. g++ 12 rules as for
// routines: parameters by value, awaited tasks held in named locals, no
// capturing lambda as the coroutine. Task coroutines cannot be awaited from
// engine routines.

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace lm {

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("the task was cancelled") {}
};

// Cancels the delays bound to it. Cancel may be called from any thread; the
// delays end as cancelled at the next frame.
class CancellationTokenSource {
public:
    CancellationTokenSource() : _cancelled(std::make_shared<std::atomic<bool>>(false)) {}
    void Cancel() { _cancelled->store(true); }
    bool IsCancellationRequested() const { return _cancelled->load(); }
    std::shared_ptr<const std::atomic<bool>> Flag() const { return _cancelled; }

private:
    std::shared_ptr<std::atomic<bool>> _cancelled;
};

namespace detail {
class TaskState {
public:
    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    ~TaskState();

    TaskStatus Status() const { return _status; }
    bool Done() const { return _status != TaskStatus::Running; }
    std::exception_ptr Error() {
        _observed = true;
        return _error;
    }
    void Succeed();
    // Cancelled for a TaskCanceledError, faulted for anything else.
    void Fail(std::exception_ptr error);
    // Holds a suspended coroutine until the task ends.
    void Park(std::coroutine_handle<> waiter) { _waiting.push_back(waiter); }
    // The task will never end (its coroutine was destroyed unfinished):
    // destroys the coroutines waiting on it.
    void Abandon();
    void RethrowIfFailed();

private:
    void Finish(TaskStatus status, std::exception_ptr error);

    TaskStatus _status = TaskStatus::Running;
    std::exception_ptr _error;
    bool _observed = false;
    std::vector<std::coroutine_handle<>> _waiting;
};
}  // namespace detail

class Task {
public:
    struct promise_type {
        std::shared_ptr<detail::TaskState> state = std::make_shared<detail::TaskState>();
        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type() {
            if (!state->Done()) state->Abandon();
        }
        Task get_return_object() { return Task(state); }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() { state->Succeed(); }
        void unhandled_exception() { state->Fail(std::current_exception()); }
    };

    // A task that has already succeeded.
    Task();
    static Task CompletedTask() { return Task(); }
    // Ends after milliseconds of real time (at once for 0 or less); bound to
    // a source, it ends as cancelled when the source is cancelled first.
    static Task Delay(std::int32_t milliseconds);
    static Task Delay(std::int32_t milliseconds, const CancellationTokenSource& source);

    TaskStatus Status() const { return _state->Status(); }
    bool IsCompleted() const { return _state->Done(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The failure or cancellation, or none.
    std::exception_ptr Exception() const { return _state->Error(); }

    bool await_ready() const noexcept { return _state->Done(); }
    void await_suspend(std::coroutine_handle<promise_type> awaiting) const { _state->Park(awaiting); }
    void await_resume() const { _state->RethrowIfFailed(); }

    // Delays not yet ended.
    static std::size_t PendingDelays();

private:
    explicit Task(std::shared_ptr<detail::TaskState> state) : _state(std::move(state)) {}
    static Task MakeDelay(std::int32_t milliseconds, std::shared_ptr<const std::atomic<bool>> cancelled);

    std::shared_ptr<detail::TaskState> _state;
};

}  // namespace lm
