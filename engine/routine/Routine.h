#pragma once
// Resumable routines on C++20 coroutines, advanced once per frame by a
// RoutineHost component.
//
//   engine::Routine Blink(Widget* w) {            // parameters by value
//       for (;;) {
//           w->Toggle();
//           engine::WaitForSeconds wait{0.5f};
//           co_await wait;
//       }
//   }
//   host->StartRoutine(Blink(w));
//
// Rules for g++ 12: a routine is a free or member function with parameters
// taken by value; keep awaitables in named locals when they hold state across
// the suspension; never make a capturing lambda itself a coroutine.
//
// The first step runs inside StartRoutine. A routine waits for the next frame,
// for scaled or real seconds, until or while a predicate holds, for another
// routine (awaited directly: its first step runs at once, inside the
// co_await; or running on a host: WaitForRoutine), or for an asynchronous
// operation (co_await an engine::Task, engine/task/Task.h; other waits can be
// built on SuspendRoutine). Waits are checked once per frame, from the frame
// after the suspension on, in the routines phase of the frame loop.
//
// A routine ends when it returns, throws (logged with its host's name), is
// stopped, or when its host is destroyed or its host's object becomes
// inactive in the hierarchy. Disabling only the host component does not stop
// its routines. A routine's frame is never destroyed while it runs: a stop
// asked for from inside a step takes effect when the step returns.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // Resume condition: not before the frame after `suspendFrame`, and only
        // when `ready` (if set) answers true.
        std::int64_t suspendFrame = -1;
        std::function<bool()> ready;
        Handle child;  // the routine this one awaits, if any
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return !_h || _h.done(); }
    Handle GetHandle() const { return _h; }
    Handle Release() { return std::exchange(_h, {}); }

    // Awaiting a routine runs it as a nested step of the awaiting one; its
    // failure is rethrown in the awaiting routine.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume();
        template <typename P>
        bool await_suspend(std::coroutine_handle<P>) {
            static_assert(sizeof(P) == 0, "routines can only be awaited from routines");
            return false;
        }
    };
    Awaiter operator co_await() && { return Awaiter{_h}; }
    Awaiter operator co_await() & { return Awaiter{_h}; }

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

// Steps a routine's innermost awaited routine once if its wait is over.
// Returns false when the routine has finished (with or without an error).
bool StepRoutine(Routine::Handle h);

// Suspends the routine until `ready` answers true (an empty function: the
// next frame). Checked once per frame from the next frame on; for waits of
// one's own from an awaiter's await_suspend(Routine::Handle).
void SuspendRoutine(Routine::Handle h, std::function<bool()> ready);

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits for seconds of scaled frame time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits for seconds of real (unscaled) time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame (from the next one on) where the predicate holds.
// A predicate that throws ends the routine (logged).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame (from the next one on) where the predicate fails.
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct RoutineHandle {
    std::uint64_t id = 0;
    Weak<Component> host;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle& o) const { return id == o.id; }
};

// Waits until a routine started on some host has ended (at once when it is
// not running: finished, stopped, an empty handle or a dead host).
struct WaitForRoutine {
    RoutineHandle routine;
    bool await_ready() const;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// The component that runs routines.
class RoutineHost : public Component {
public:
    RoutineHost();
    ~RoutineHost() override;

    // Runs the routine's first step now; returns its handle (empty when the
    // routine already finished in that step, or when the host is destroyed or
    // inactive in the hierarchy, in which case the routine does not run).
    RoutineHandle StartRoutine(Routine routine);
    // As above, with a name that StopRoutine(name) finds.
    RoutineHandle StartRoutine(Routine routine, std::string name);
    void StopRoutine(const RoutineHandle& handle);
    // Stops the routine that was started from this coroutine handle.
    void StopRoutine(Routine::Handle started);
    // Stops every routine started under this name.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRunning(const RoutineHandle& handle) const;
    std::size_t RunningCount() const;

    void OnDestroy() override;

    // Advances every host's routines; called once per frame by the frame loop.
    static void TickAll();
    // Whether TickAll has a routine to tick: one on an active host.
    static bool AnyToTick();

private:
    struct Entry {
        std::uint64_t id;
        Routine routine;
        Routine::Handle started;
        std::string name;
        bool stop = false;
    };
    void EngineDeactivated() final;
    void EngineDestroyed() final;
    void Tick();
    // Steps one entry; reports its failure; marks it stopped when it ended.
    void StepEntry(Entry& e);
    // Frees stopped entries when none of this host's routines is running.
    void Sweep();
    void Report(const std::exception_ptr& error) const;

    std::vector<std::unique_ptr<Entry>> _entries;
    int _depth = 0;  // steps of this host's routines under way (nested starts)
    bool _ticking = false;
    bool _sweeping = false;
};

}  // namespace engine
