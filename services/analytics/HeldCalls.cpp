/*
 * Queues calls as closures and runs them in order on Flush, making room at the front when full.
 */
#include "services/analytics/HeldCalls.h"

#include <utility>

#include "engine/core/Log.h"

namespace lm {

HeldCalls::HeldCalls(std::string owner, std::size_t capacity) : _owner(std::move(owner)), _capacity(capacity) {}

void HeldCalls::Hold(std::string what, std::function<void()> call, std::function<void()> onDropped) {
    // With no capacity the deque stays empty, and front() below would be undefined.
    if (_capacity == 0) return;
    if (_calls.size() >= _capacity) {
        Held oldest = std::move(_calls.front());
        _calls.pop_front();
        engine::Log::Warning("[{}] {} calls held until the service is ready: dropped the oldest, {}", _owner,
                             _capacity, oldest.what);
        if (oldest.onDropped) oldest.onDropped();
    }
    _calls.push_back(Held{std::move(what), std::move(call), std::move(onDropped)});
}

void HeldCalls::Flush() {
    if (_calls.empty()) return;
    std::deque<Held> calls;
    // A call that holds another one then appends to the emptied _calls, not to the deque being
    // walked, whose iterators push_back would invalidate.
    calls.swap(_calls);
    for (auto& held : calls)
        if (held.call) held.call();
}

void HeldCalls::Clear() { _calls.clear(); }

}  // namespace lm
