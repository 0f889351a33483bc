#include "engine/core/MainThreadQueue.h"

#include <deque>
#include <exception>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Q {
    std::mutex m;
    std::deque<std::function<void()>> items;
};
Q& Queue() {
    static Q q;
    return q;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    auto& q = Queue();
    std::lock_guard lock(q.m);
    q.items.push_back(std::move(action));
}

int MainThreadQueue::Drain() {
    auto& q = Queue();
    int ran = 0;
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(q.m);
            if (q.items.empty()) break;
            next = std::move(q.items.front());
            q.items.pop_front();
        }
        try {
            next();
        } catch (const std::exception& e) {
            Log::Error("[MainThreadQueue] action failed: {}", e.what());
        } catch (...) {
            Log::Error("[MainThreadQueue] action failed with an unknown exception");
        }
        ++ran;
    }
    return ran;
}

bool MainThreadQueue::Empty() {
    auto& q = Queue();
    std::lock_guard lock(q.m);
    return q.items.empty();
}

void MainThreadQueue::Clear() {
    auto& q = Queue();
    std::lock_guard lock(q.m);
    q.items.clear();
}

}  // namespace engine
