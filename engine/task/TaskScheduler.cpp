/*
 * Settles task states and keeps coroutine frames and delay timers in one record, under ids from a
 * single counter. Ending a state posts its continuations to the main-thread queue; for an awaiting
 * task that continuation calls Resume with a frame id. Resume frees the frame it drove if that has
 * ended, and Reap frees those that ended elsewhere. Poll ends timers that are due, while a
 * cancelled token posts CancelTimer. The record has no lock, so only the main thread may touch it.
 */
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/task/Task.h"

namespace engine {
namespace detail {
namespace {
struct Timer {
    std::uint64_t id = 0;
    double due = 0.0;
    std::shared_ptr<TaskState<void>> state;
    CancellationRegistration registration;
};

struct Scheduler {
    std::uint64_t nextId = 0;
    std::unordered_map<std::uint64_t, std::coroutine_handle<>> frames;
    std::vector<std::uint64_t> finished;  // ended outside a resume; freed at the next safe point
    std::uint64_t resuming = 0;
    int depth = 0;
    std::vector<Timer> timers;
};
// Never destroyed: task states may still post or be dropped during process exit.
Scheduler& S() {
    static Scheduler* s = new Scheduler();
    return *s;
}

void Free(std::uint64_t id) {
    auto& s = S();
    auto it = s.frames.find(id);
    if (it == s.frames.end()) return;
    auto frame = it->second;
    // Leaves the map before it is destroyed, because destructors of the frame's locals may start
    // tasks and so change the map.
    s.frames.erase(it);
    frame.destroy();
}

// Frees frames that ended inside the call that started them.
void Reap() {
    auto& s = S();
    // Nothing is freed while a resume is running; the outermost Resume calls here again once depth
    // is back to 0.
    if (s.depth > 0) return;
    // Destroying frames can end further tasks and refill the list, so batches are taken until none
    // is left.
    while (!s.finished.empty()) {
        auto ids = std::move(s.finished);
        s.finished.clear();
        for (auto id : ids) Free(id);
    }
}

void CancelTimer(std::uint64_t id) {
    auto& timers = S().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers.end()) return;
    Timer t = std::move(*it);
    timers.erase(it);
    t.state->Cancel();
}
}  // namespace

TaskStateBase::~TaskStateBase() {
    if (_status != TaskStatus::Faulted || _observed || !_error) return;
    try {
        std::rethrow_exception(_error);
    } catch (const std::exception& e) {
        Log::Error("[Task] a task failed and nobody awaited it: {}", e.what());
    } catch (...) {
        Log::Error("[Task] a task failed with an unknown exception and nobody awaited it");
    }
}

void TaskStateBase::OnDone(std::function<void()> fn) {
    if (!fn) return;
    if (Done())
        MainThreadQueue::Post(std::move(fn));
    else
        _continuations.push_back(std::move(fn));
}

void TaskStateBase::Fail(std::exception_ptr error) {
    if (Done()) return;
    _error = error;
    try {
        std::rethrow_exception(error);
    } catch (const TaskCanceledError&) {
        Finish(TaskStatus::Canceled);
        return;
    } catch (...) {
    }
    Finish(TaskStatus::Faulted);
}

void TaskStateBase::Cancel() {
    if (Done()) return;
    _error = std::make_exception_ptr(TaskCanceledError());
    Finish(TaskStatus::Canceled);
}

void TaskStateBase::ThrowIfNotSucceeded() {
    // Asking too early leaves _observed unset, so a failure that comes later is still logged.
    if (_status == TaskStatus::Running) throw std::logic_error("the task has not ended yet");
    _observed = true;
    if (_status != TaskStatus::Succeeded) std::rethrow_exception(_error);
}

void TaskStateBase::Finish(TaskStatus status) {
    _status = status;
    auto continuations = std::move(_continuations);
    _continuations.clear();
    for (auto& fn : continuations) MainThreadQueue::Post(std::move(fn));
}

std::uint64_t TaskScheduler::Register(std::coroutine_handle<> frame) {
    auto& s = S();
    const std::uint64_t id = ++s.nextId;
    s.frames.emplace(id, frame);
    return id;
}

void TaskScheduler::Resume(std::uint64_t id) {
    auto& s = S();
    Reap();
    auto it = s.frames.find(id);
    if (it == s.frames.end()) return;  // freed by a reset
    auto frame = it->second;
    if (frame.done()) return;
    const std::uint64_t outer = s.resuming;
    s.resuming = id;
    ++s.depth;
    frame.resume();
    --s.depth;
    s.resuming = outer;
    // Freed here, after its resume returned, never from inside it.
    if (frame.done()) Free(id);
    Reap();
}

void TaskScheduler::Finished(std::uint64_t id) {
    auto& s = S();
    // Resume frees the frame it is driving itself, so only others are listed. If frame 5 is being
    // resumed and calls a task that gets id 6 and ends without waiting, 6 is listed and freed
    // after 5 returns. Outside a resume, resuming is 0, which matches no frame, as ids start at 1.
    if (id != s.resuming) s.finished.push_back(id);
}

void TaskScheduler::AddTimer(double dueRealtime, std::shared_ptr<TaskState<void>> state,
                             const CancellationToken& token) {
    auto& s = S();
    Timer t;
    // Taken before registering, since the callback carries it. If the token is cancelled before
    // the push_back below, the posted CancelTimer still finds the timer, because it runs in a
    // later drain on this thread.
    t.id = ++s.nextId;
    t.due = dueRealtime;
    t.state = std::move(state);
    if (token.CanBeCanceled()) {
        // The source may cancel on any thread; the timer is ended on the main one.
        t.registration = token.Register([id = t.id] { MainThreadQueue::Post([id] { CancelTimer(id); }); });
    }
    s.timers.push_back(std::move(t));
}

void TaskScheduler::Poll() {
    auto& s = S();
    Reap();
    if (s.timers.empty()) return;
    const double now = Time::realtimeSinceStartup();
    std::vector<Timer> due;
    for (auto it = s.timers.begin(); it != s.timers.end();) {
        // With now at 10.0, timers due at 9.5 and 10.0 are taken and one due at 10.2 stays. A
        // cancel that arrives afterwards finds no timer and changes nothing.
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = s.timers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : due) t.state->Succeed();
}

double TaskScheduler::NextDue() {
    const auto& s = S();
    if (!s.finished.empty()) return -std::numeric_limits<double>::infinity();
    double due = std::numeric_limits<double>::infinity();
    for (const auto& t : s.timers) due = std::min(due, t.due);
    return due;
}

void TaskScheduler::Reset() {
    auto& s = S();
    // Dropped timers neither succeed nor cancel their states, so their continuations are not
    // posted.
    s.timers.clear();
    s.finished.clear();
    // Destroying a frame runs its locals' destructors, which may start tasks.
    while (!s.frames.empty()) {
        auto it = s.frames.begin();
        auto frame = it->second;
        s.frames.erase(it);
        frame.destroy();
    }
    s.resuming = 0;
    s.depth = 0;
}

std::size_t TaskScheduler::LiveFrames() { return S().frames.size(); }
std::size_t TaskScheduler::PendingTimers() { return S().timers.size(); }

}  // namespace detail

// Cancellation is checked first, so a cancelled token wins even over a zero delay. The due time is
// in seconds: 1500 ms asked for at 12.0 falls due at 13.5.
Task<void> Delay(std::chrono::milliseconds delay, CancellationToken token) {
    auto state = std::make_shared<detail::TaskState<void>>();
    if (token.IsCancellationRequested())
        state->Cancel();
    else if (delay.count() <= 0)
        state->Succeed();
    else
        detail::TaskScheduler::AddTimer(Time::realtimeSinceStartup() + std::chrono::duration<double>(delay).count(),
                                        state, token);
    return Task<void>(std::move(state));
}

}  // namespace engine
