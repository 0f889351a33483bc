/*
 * Keeps one process-wide job count under a mutex and wakes the waiters whenever a job ends.
 */
#include "engine/task/JobsInFlight.h"

#include <condition_variable>
#include <mutex>

namespace engine {
namespace {
struct State {
    std::mutex m;
    std::condition_variable idle;
    int count = 0;
};
// Never destroyed: a worker may end a job while the process exits.
State& S() {
    static State* s = new State();
    return *s;
}
}  // namespace

void JobsInFlight::Begin() {
    auto& s = S();
    std::lock_guard lock(s.m);
    ++s.count;
}

void JobsInFlight::End() {
    auto& s = S();
    {
        std::lock_guard lock(s.m);
        if (s.count > 0) --s.count;
    }
    // Wakes all waiters because their limits can differ: a drop from 3 to 2 satisfies
    // WaitAtMost(2) but not WaitIdle.
    s.idle.notify_all();
}

int JobsInFlight::Count() {
    auto& s = S();
    std::lock_guard lock(s.m);
    return s.count;
}

bool JobsInFlight::WaitIdle(std::chrono::milliseconds timeout) { return WaitAtMost(0, timeout); }

bool JobsInFlight::WaitAtMost(int count, std::chrono::milliseconds timeout) {
    auto& s = S();
    std::unique_lock lock(s.m);
    // The condition is tested before sleeping and again at the timeout, so a zero timeout just
    // polls.
    return s.idle.wait_for(lock, timeout, [&s, count] { return s.count <= count; });
}

}  // namespace engine
