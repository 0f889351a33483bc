#include "engine/core/MainThreadQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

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
    // The main loop's rest: posts write the event descriptor while it lasts.
    std::atomic<bool> resting{false};
    std::atomic<int> wakeFd{-2};  // -2: not made yet; -1: could not be made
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
    {
        std::lock_guard lock(q.m);
        q.items.push_back(std::move(action));
        q.posted.store(true, std::memory_order_seq_cst);
    }
    // Pairs with BeginRest: either the rest sees `posted` or this sees `resting`.
    if (q.resting.load(std::memory_order_seq_cst)) {
        const int fd = q.wakeFd.load(std::memory_order_acquire);
        const std::uint64_t one = 1;
        if (fd >= 0) {
            [[maybe_unused]] const auto n = write(fd, &one, sizeof one);
        }
    }
}

int MainThreadQueue::BeginRest() {
    auto& q = Queue();
    if (q.wakeFd.load(std::memory_order_relaxed) == -2)
        q.wakeFd.store(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), std::memory_order_release);
    q.resting.store(true, std::memory_order_seq_cst);
    return q.wakeFd.load(std::memory_order_relaxed);
}

bool MainThreadQueue::Resting() { return Queue().resting.load(std::memory_order_seq_cst); }

void MainThreadQueue::EndRest() {
    auto& q = Queue();
    q.resting.store(false, std::memory_order_seq_cst);
    const int fd = q.wakeFd.load(std::memory_order_relaxed);
    if (fd < 0) return;
    std::uint64_t count = 0;
    [[maybe_unused]] const auto n = read(fd, &count, sizeof count);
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
