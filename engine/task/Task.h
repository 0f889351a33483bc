#pragma once
// Awaitable asynchronous work that resumes on the main thread.
//
//   engine::Task<int> CountLater(int n, engine::CancellationToken token) {  // parameters by value
//       engine::Task<> wait = engine::Delay(std::chrono::milliseconds(200), token);
//       co_await wait;             // resumes on the main thread
//       co_return n + 1;
//   }
//
// A function returning Task<T> is a coroutine that starts at once, inside the
// call, and runs until its first wait; it goes on by itself whether or not
// anyone keeps the returned Task (which is a shared handle to the outcome).
// Awaiting a task that has not ended suspends the caller; when the task ends,
// the caller goes on from the main-thread action queue, so a continuation
// never runs inside the code that ended the task. Awaiting a task that has
// ended goes on at once. Routines may await tasks too: they go on in the
// routines phase of the first frame on which the task has ended.
//
// A task ends succeeded (its co_return value), faulted (an exception escaped
// its body) or cancelled (a TaskCanceledError escaped, e.g. from awaiting a
// cancelled Delay). Awaiting gives the value, or rethrows the failure or the
// TaskCanceledError. A failure that nobody awaits or reads is logged when the
// last handle to it goes.
//
// Task coroutines, Delay and the state of tasks belong to the main thread; a
// TaskCompletionSource may be completed from any thread. Task frames are owned
// by the engine and freed after they end (App::Shutdown frees the ones that
// never did). Tasks do not die with scene objects: a task that touches a
// component checks a Weak handle or a cancellation token after each wait.
// g++ 12 rules as for routines: parameters by value, awaited tasks held in
// named locals, no capturing lambda as the coroutine.

#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/routine/Routine.h"
#include "engine/task/CancellationToken.h"

namespace engine {

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

template <typename T = void>
class Task;

namespace detail {

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    TaskStatus Status() const { return _status; }
    bool Done() const { return _status != TaskStatus::Running; }
    // The failure or the cancellation; reading it counts as looking at it.
    std::exception_ptr Error() {
        _observed = true;
        return _error;
    }
    // Posts fn to the main-thread queue once the task has ended (at once when it has).
    void OnDone(std::function<void()> fn);
    // Ends the task with an exception: cancelled for a TaskCanceledError, else faulted.
    void Fail(std::exception_ptr error);
    void Cancel();
    // Throws what the task ended with; std::logic_error while it runs.
    void ThrowIfNotSucceeded();

protected:
    void Finish(TaskStatus status);

private:
    TaskStatus _status = TaskStatus::Running;
    std::exception_ptr _error;
    bool _observed = false;
    std::vector<std::function<void()>> _continuations;
};

template <typename T>
class TaskState : public TaskStateBase {
public:
    void Succeed(T value) {
        if (Done()) return;
        _value.emplace(std::move(value));
        Finish(TaskStatus::Succeeded);
    }
    // The value: a copy, or moved out once for types that cannot be copied.
    T Take() {
        ThrowIfNotSucceeded();
        if constexpr (std::is_copy_constructible_v<T>)
            return *_value;
        else
            return std::move(*_value);
    }

private:
    std::optional<T> _value;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    void Succeed() {
        if (Done()) return;
        Finish(TaskStatus::Succeeded);
    }
    void Take() { ThrowIfNotSucceeded(); }
};

// Owns every task frame and the delay timers. Main thread only.
class TaskScheduler {
public:
    static std::uint64_t Register(std::coroutine_handle<> frame);
    // Goes on with a suspended frame (posted by what it awaited).
    static void Resume(std::uint64_t id);
    // A frame reached its end; it is freed once it is no longer running.
    static void Finished(std::uint64_t id);
    static void AddTimer(double dueRealtime, std::shared_ptr<TaskState<void>> state, const CancellationToken& token);
    // Called by the frame loop before the queue drain: ends the delays that are due.
    static void Poll();
    // Frees every frame and timer (App::Shutdown).
    static void Reset();
    static std::size_t LiveFrames();
    static std::size_t PendingTimers();
    // When Poll() next has something to do, in real time: -infinity for now
    // (frames to free), +infinity for never.
    static double NextDue();
};

struct TaskPromiseBase {
    std::uint64_t frameId = 0;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) const noexcept {
            TaskScheduler::Finished(h.promise().frameId);
        }
        void await_resume() const noexcept {}
    };
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    Task<T> get_return_object();
    void unhandled_exception() { state->Fail(std::current_exception()); }
    void return_value(T value) { state->Succeed(std::move(value)); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    Task<void> get_return_object();
    void unhandled_exception() { state->Fail(std::current_exception()); }
    void return_void() { state->Succeed(); }
};

template <typename P>
concept TaskPromiseType = std::is_base_of_v<TaskPromiseBase, P>;

template <typename T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;

    bool await_ready() const noexcept { return !state || state->Done(); }
    template <TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> h) const {
        const std::uint64_t id = h.promise().frameId;
        state->OnDone([id] { TaskScheduler::Resume(id); });
    }
    void await_suspend(Routine::Handle h) const {
        auto s = state;
        SuspendRoutine(h, [s] { return s->Done(); });
    }
    T await_resume() const {
        if (!state) throw std::logic_error("awaiting an empty task");
        return state->Take();
    }
};

}  // namespace detail

template <typename T>
class Task {
    static_assert(!std::is_reference_v<T>, "a task's value is held by value");

public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    // An empty task: not valid, counts as cancelled, and awaiting it is an error.
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    bool Valid() const { return _state != nullptr; }
    TaskStatus Status() const { return _state ? _state->Status() : TaskStatus::Canceled; }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // What the task failed with (a TaskCanceledError when cancelled); none otherwise.
    std::exception_ptr Exception() const { return _state ? _state->Error() : nullptr; }
    // The value of a succeeded task; rethrows its failure; std::logic_error while it runs.
    T Result() const {
        if (!_state) throw std::logic_error("the result of an empty task");
        return _state->Take();
    }
    // Calls fn with this task on the main thread, from the queue, once it has ended.
    void ContinueWith(std::function<void(Task)> fn) const {
        if (!_state || !fn) return;
        auto s = _state;
        s->OnDone([s, fn = std::move(fn)] {
            (void)s->Error();  // the continuation looks at the outcome
            fn(Task(s));
        });
    }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>{_state}; }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    static Task FromResult(U value) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->Succeed(T(std::move(value)));
        return Task(std::move(s));
    }
    template <typename U = T>
        requires std::is_void_v<U>
    static Task Completed() {
        auto s = std::make_shared<detail::TaskState<void>>();
        s->Succeed();
        return Task(std::move(s));
    }
    static Task FromException(std::exception_ptr error) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->Fail(error ? error : std::make_exception_ptr(std::logic_error("a task failed without an exception")));
        return Task(std::move(s));
    }
    static Task FromCanceled() {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->Cancel();
        return Task(std::move(s));
    }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    frameId = TaskScheduler::Register(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
    return Task<T>(state);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    frameId = TaskScheduler::Register(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
    return Task<void>(state);
}
}  // namespace detail

// The producer side of a task, for work that reports through callbacks or
// runs on other threads. Copies share one task. Any thread may complete it:
// the first completion wins; off the main thread it is posted to the main
// thread and takes effect at the next queue drain. When the last copy goes
// without a completion, the task ends as cancelled.
template <typename T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _shared(std::make_shared<Shared>()) {}

    Task<T> GetTask() const { return Task<T>(_shared->state); }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool SetResult(U value) {
        if (!_shared->Claim()) return false;
        auto s = _shared->state;
        auto boxed = std::make_shared<T>(std::move(value));  // std::function wants a copyable action
        Shared::OnMain([s, boxed] { s->Succeed(std::move(*boxed)); });
        return true;
    }
    template <typename U = T>
        requires std::is_void_v<U>
    bool SetResult() {
        if (!_shared->Claim()) return false;
        auto s = _shared->state;
        Shared::OnMain([s] { s->Succeed(); });
        return true;
    }
    bool SetException(std::exception_ptr error) {
        if (!_shared->Claim()) return false;
        auto s = _shared->state;
        Shared::OnMain([s, error] { s->Fail(error); });
        return true;
    }
    bool SetCanceled() {
        if (!_shared->Claim()) return false;
        auto s = _shared->state;
        Shared::OnMain([s] { s->Cancel(); });
        return true;
    }

private:
    struct Shared {
        std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
        std::atomic<bool> claimed{false};
        bool Claim() { return !claimed.exchange(true); }
        template <typename F>
        static void OnMain(F fn) {
            if (MainThreadQueue::IsMainThread())
                fn();
            else
                MainThreadQueue::Post(std::move(fn));
        }
        Shared() = default;
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;
        ~Shared() {
            if (!Claim()) return;
            auto s = state;
            OnMain([s] { s->Cancel(); });
        }
    };
    std::shared_ptr<Shared> _shared;
};

// Ends after the delay of real time (Time::realtimeSinceStartup), checked by
// the frame loop just before its queue drain; at once for a delay <= 0. A
// cancelled token ends it as cancelled (at once when it already is, else at
// the next queue drain).
Task<void> Delay(std::chrono::milliseconds delay, CancellationToken token = {});

}  // namespace engine
