#pragma once
// Cancellation for asynchronous work: a source that cancels, tokens that
// watch it. Any thread may cancel and ask; callbacks run once, on the thread
// that cancels (at once, inside Register, when cancellation came first).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

// What awaiting a cancelled task throws, and what ends a task as cancelled.
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("the task was cancelled") {}
};

namespace detail {
struct CancelState {
    std::atomic<bool> cancelled{false};
    std::mutex m;
    std::uint64_t nextId = 0;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

// Ends a callback's registration when destroyed. Movable, not copyable.
// A callback already running on another thread still finishes.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    CancellationRegistration(CancellationRegistration&& o) noexcept
        : _state(std::move(o._state)), _id(std::exchange(o._id, 0)) {}
    CancellationRegistration& operator=(CancellationRegistration&& o) noexcept {
        if (this != &o) {
            Unregister();
            _state = std::move(o._state);
            _id = std::exchange(o._id, 0);
        }
        return *this;
    }
    ~CancellationRegistration() { Unregister(); }
    void Unregister();

private:
    std::weak_ptr<detail::CancelState> _state;
    std::uint64_t _id = 0;
};

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return _state && _state->cancelled.load(); }
    bool CanBeCanceled() const { return _state != nullptr; }
    // Throws TaskCanceledError when cancellation was asked for.
    void ThrowIfCancellationRequested() const;
    // Calls fn once when cancellation is asked for (at once when it already was).
    [[nodiscard]] CancellationRegistration Register(std::function<void()> fn) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancelState> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<detail::CancelState>()) {}
    CancellationToken Token() const { return CancellationToken(_state); }
    // Any thread; the first call runs the registered callbacks, later calls do nothing.
    void Cancel();
    bool IsCancellationRequested() const { return _state->cancelled.load(); }

private:
    std::shared_ptr<detail::CancelState> _state;
};

}  // namespace engine
