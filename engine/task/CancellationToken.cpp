/*
 * Runs cancellation callbacks so that a registered one is either called once or dropped. Register,
 * Cancel and Unregister change the flag and the list under the state's mutex, so a callback cannot
 * slip in between the flag being set and the list being taken. The callbacks themselves run with
 * the mutex free.
 */
#include "engine/task/CancellationToken.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {
namespace {
void RunCallback(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("[Cancellation] a cancellation callback failed: {}", e.what());
    } catch (...) {
        Log::Error("[Cancellation] a cancellation callback failed with an unknown exception");
    }
}
}  // namespace

void CancellationRegistration::Unregister() {
    if (auto s = _state.lock()) {
        // Declared outside the lock so that the callback's captures are destroyed after the mutex
        // is released; their destructors may use this same state.
        std::function<void()> dropped;
        {
            std::lock_guard lock(s->m);
            for (auto it = s->callbacks.begin(); it != s->callbacks.end(); ++it)
                if (it->first == _id) {
                    dropped = std::move(it->second);
                    s->callbacks.erase(it);
                    break;
                }
        }
    }
    _state.reset();
    _id = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw TaskCanceledError();
}

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const {
    if (!_state || !fn) return {};
    {
        std::lock_guard lock(_state->m);
        if (!_state->cancelled.load()) {
            const std::uint64_t id = ++_state->nextId;
            _state->callbacks.emplace_back(id, std::move(fn));
            return CancellationRegistration(_state, id);
        }
    }
    // Reached only when cancellation came first. The branch that moves fn returns, so fn is still
    // whole here.
    RunCallback(fn);
    return {};
}

void CancellationTokenSource::Cancel() {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(_state->m);
        if (_state->cancelled.exchange(true)) return;
        callbacks.swap(_state->callbacks);
    }
    for (auto& [id, fn] : callbacks) RunCallback(fn);
}

}  // namespace engine
