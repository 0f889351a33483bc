#include "engine/core/MainThreadQueue.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Static initialisation runs on the thread that starts the process; the
// first ask, from whichever initialiser comes first, fixes the id.
std::thread::id MainThreadId() {
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}
const std::thread::id g_mainThread = MainThreadId();

struct Q {
    std::mutex m;
    std::deque<std::function<void()>> items;
    std::atomic<std::uint64_t> clears{0};  // bumped by Clear, so a drain drops what it took
    // Whether `items` may hold something: set under the lock by Post, so a
    // drain that finds it clear has nothing to take and needs no lock.
    std::atomic<bool> posted{false};
};
// Never destroyed: workers and objects torn down late in process exit may still post.
Q& Queue() {
    static Q* q = new Q();
    return *q;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    auto& q = Queue();
    std::lock_guard lock(q.m);
    q.items.push_back(std::move(action));
    q.posted.store(true, std::memory_order_release);
}

int MainThreadQueue::Drain() {
    auto& q = Queue();
    // Most frames find nothing: no lock, no batch.
    if (!q.posted.load(std::memory_order_acquire)) return 0;
    int ran = 0;
    std::deque<std::function<void()>> batch;
    for (;;) {
        std::uint64_t clears;
        {
            std::lock_guard lock(q.m);
            if (q.items.empty()) {
                q.posted.store(false, std::memory_order_relaxed);
                break;
            }
            batch.swap(q.items);
            clears = q.clears.load();
        }
        // Whole batches keep the order: everything posted meanwhile lands
        // behind what was taken and runs in the next pass of this drain.
        while (!batch.empty()) {
            std::function<void()> next = std::move(batch.front());
            batch.pop_front();
            try {
                next();
            } catch (const std::exception& e) {
                Log::Error("[MainThreadQueue] action failed: {}", e.what());
            } catch (...) {
                Log::Error("[MainThreadQueue] action failed with an unknown exception");
            }
            ++ran;
            if (q.clears.load() != clears) batch.clear();
        }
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
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.m);
        dropped.swap(q.items);
        ++q.clears;
    }
    // Captured state is released outside the lock: its destructors may post.
}

bool MainThreadQueue::IsMainThread() { return std::this_thread::get_id() == MainThreadId(); }

}  // namespace engine
