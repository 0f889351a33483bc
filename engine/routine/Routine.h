#pragma once
// Resumable routines on C++20 coroutines, advanced once per frame by a
// RoutineHost component.
//
//   engine::Routine Blink(Widget* w) {            // parameters by value
//       for (;;) {
//           w->Toggle();
//           co_await engine::WaitForSeconds{0.5f};
//       }
//   }
//   host->StartRoutine(Blink(w));
//
// Rules for g++ 12: a routine is a free or member function with parameters
// taken by value; keep awaitables in named locals when they hold state across
// the suspension; never make a capturing lambda itself a coroutine.
//
// The first step runs inside StartRoutine. A routine waits for the next frame,
// for scaled or real seconds, until or while a predicate holds, or for another
// routine (whose first step runs at once, inside the co_await). A routine ends
// when it returns, throws (logged), is stopped, or its host is destroyed.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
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

    // Awaiting a routine runs it as a nested step of the awaiting one.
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
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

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

// The component that runs routines. Routines end when it is destroyed.
class RoutineHost : public Component {
public:
    RoutineHost();
    ~RoutineHost() override;

    // Runs the routine's first step now; returns its handle (empty when the
    // routine already finished in that step).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    // Stops the routine that was started from this coroutine handle.
    void StopRoutine(Routine::Handle started);
    void StopAllRoutines();
    bool IsRunning(const RoutineHandle& handle) const;
    std::size_t RunningCount() const;

    void OnDestroy() override;

    // Advances every host's routines; called once per frame by the frame loop.
    static void TickAll();

private:
    struct Entry {
        std::uint64_t id;
        Routine routine;
        Routine::Handle started;
        bool stop = false;
    };
    void Tick();
    static void Report(const std::exception_ptr& error, const RoutineHost* host);
    std::vector<std::unique_ptr<Entry>> _entries;
    Entry* _resuming = nullptr;
    bool _ticking = false;
};

}  // namespace engine
