#pragma once
// Multicast events with scoped connections.
//
// Handlers may connect or disconnect (themselves or others) while the event is
// raised: a handler removed during a raise is not called afterwards, a handler
// added during a raise is first called on the next raise. A Connection ends its
// handler when it is destroyed; it may outlive the event safely.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventSlotBase {
    bool alive = true;
};
}  // namespace detail

// Owns one subscription; disconnects on destruction. Movable, not copyable.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::EventSlotBase> slot) : _slot(std::move(slot)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : _slot(std::move(other._slot)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _slot = std::move(other._slot);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto s = _slot.lock()) s->alive = false;
        _slot.reset();
    }
    bool Connected() const {
        auto s = _slot.lock();
        return s && s->alive;
    }
    // Leaves the handler connected for the event's lifetime.
    void Release() { _slot.reset(); }

private:
    std::weak_ptr<detail::EventSlotBase> _slot;
};

// Keeps several connections; all end together when the holder is destroyed.
class ConnectionSet {
public:
    void Add(Connection c) { _items.push_back(std::move(c)); }
    void Clear() { _items.clear(); }
    ConnectionSet& operator+=(Connection c) {
        Add(std::move(c));
        return *this;
    }

private:
    std::vector<Connection> _items;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = std::uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Subscribes and returns the owning connection.
    [[nodiscard]] Connection Connect(Handler h) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(h);
        slot->id = ++_nextId;
        _slots.push_back(slot);
        return Connection(slot);
    }

    // Subscribes for the event's lifetime; the id removes it again.
    HandlerId Add(Handler h) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(h);
        slot->id = ++_nextId;
        _slots.push_back(slot);
        return slot->id;
    }
    bool Remove(HandlerId id) {
        for (auto& s : _slots) {
            if (s->id == id && s->alive) {
                s->alive = false;
                Compact();
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& s : _slots) s->alive = false;
        Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& s : _slots) n += s->alive ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    // Copies of the handlers connected now, in connection order: a snapshot
    // that later connections and disconnections leave as it is.
    std::vector<Handler> Handlers() const {
        std::vector<Handler> out;
        for (auto& s : _slots)
            if (s->alive && s->handler) out.push_back(s->handler);
        return out;
    }

    // A handler that throws ends this raise; the exception reaches the caller
    // and the handlers after it are not called this time.
    void Invoke(Args... args) {
        // Snapshot: handlers added during this raise wait for the next one.
        std::vector<std::shared_ptr<Slot>> snapshot = _slots;
        RaiseScope scope(*this);
        for (auto& s : snapshot) {
            if (s->alive && s->handler) s->handler(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Slot : detail::EventSlotBase {
        Handler handler;
        HandlerId id = 0;
    };
    struct RaiseScope {
        Event& ev;
        explicit RaiseScope(Event& e) : ev(e) { ++ev._raising; }
        ~RaiseScope() {
            --ev._raising;
            ev.Compact();
        }
    };
    void Compact() {
        if (_raising > 0) return;
        std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
    }

    std::vector<std::shared_ptr<Slot>> _slots;
    HandlerId _nextId = 0;
    int _raising = 0;
};

}  // namespace engine
