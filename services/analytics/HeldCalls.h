#pragma once
// Calls held until a service is ready, kept in order and sent in order. At
// most kCapacity are kept: holding one more drops the oldest, with a log line.
// Main thread only.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace lm {

class HeldCalls {
public:
    static constexpr std::size_t kCapacity = 1000;

    explicit HeldCalls(std::string owner, std::size_t capacity = kCapacity);

    // what names the call in the log line of a drop; onDropped runs when the
    // call is dropped for want of room.
    void Hold(std::string what, std::function<void()> call, std::function<void()> onDropped = {});
    // Runs the calls held so far, oldest first; calls held meanwhile wait for
    // the next Flush.
    void Flush();
    void Clear();
    std::size_t Size() const { return _calls.size(); }
    bool Empty() const { return _calls.empty(); }

private:
    struct Held {
        std::string what;
        std::function<void()> call;
        std::function<void()> onDropped;
    };
    std::string _owner;
    std::size_t _capacity;
    std::deque<Held> _calls;
};

}  // namespace lm
