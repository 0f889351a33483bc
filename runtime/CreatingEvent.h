#pragma once
// A static event whose subscription first makes sure its owner exists: adding
// a handler runs the owner's creation, removing one never does. Used by the
// persistent runtime listeners (timer, pause listener) for their events.

#include <cstddef>
#include <utility>

#include "engine/core/Event.h"

namespace lm {

template <typename... Args>
class CreatingEvent {
public:
    using Handler = typename engine::Event<Args...>::Handler;
    using HandlerId = typename engine::Event<Args...>::HandlerId;

    explicit CreatingEvent(void (*create)()) : _create(create) {}
    CreatingEvent(const CreatingEvent&) = delete;
    CreatingEvent& operator=(const CreatingEvent&) = delete;

    [[nodiscard]] engine::Connection Connect(Handler handler) {
        if (_create) _create();
        return _event.Connect(std::move(handler));
    }
    HandlerId Add(Handler handler) {
        if (_create) _create();
        return _event.Add(std::move(handler));
    }
    bool Remove(HandlerId id) { return _event.Remove(id); }
    std::size_t Count() const { return _event.Count(); }
    bool Empty() const { return _event.Empty(); }

    // Raised by the owner.
    void Invoke(Args... args) { _event.Invoke(args...); }

private:
    void (*_create)();
    engine::Event<Args...> _event;
};

}  // namespace lm
