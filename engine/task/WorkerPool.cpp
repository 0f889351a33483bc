/*
 * Jobs pass through one mutex-guarded deque: Enqueue pushes and wakes a worker, and Loop pops the
 * oldest job and runs it outside the lock. The threads start with the first accepted job and last
 * until Shutdown. While the stopping flag is set, workers leave and new jobs are refused. Each
 * accepted job raises JobsInFlight once and lowers it once, after running or when dropped.
 */
#include "engine/task/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/task/JobsInFlight.h"

namespace engine {
namespace {
int DefaultThreads() {
    const int hw = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 2.
    // With 6 hardware threads the result is 3, with 16 it is 4.
    return std::clamp(hw / 2, 2, 4);
}

struct Pool {
    std::mutex m;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> threads;
    bool stopping = false;
    int wanted = DefaultThreads();

    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                // Tested before the queue, so jobs still waiting are left for Shutdown to drop.
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            try {
                job();
            } catch (const std::exception& e) {
                Log::Error("[WorkerPool] a job failed: {}", e.what());
            } catch (...) {
                Log::Error("[WorkerPool] a job failed with an unknown exception");
            }
            // Released before the count drops: what the job held goes first.
            job = nullptr;
            JobsInFlight::End();
        }
    }
    // Under the lock.
    void StartIfNeeded() {
        // Running threads are left as they are, so a new wanted count applies only after Shutdown
        // has emptied the vector.
        if (!threads.empty() || stopping) return;
        for (int i = 0; i < wanted; ++i) threads.emplace_back([this] { Loop(); });
    }
};
// Never destroyed: a job may still run while the process exits without a
// Shutdown, and it must find the pool in place.
Pool& P() {
    static Pool* p = new Pool();
    return *p;
}
}  // namespace

void WorkerPool::Enqueue(std::function<void()> work, std::function<void()> done) {
    if (!work) return;
    std::function<void()> job = std::move(work);
    if (done)
        job = [work = std::move(job), done = std::move(done)] {
            try {
                work();
            } catch (const std::exception& e) {
                Log::Error("[WorkerPool] a job failed: {}", e.what());
            } catch (...) {
                Log::Error("[WorkerPool] a job failed with an unknown exception");
            }
            MainThreadQueue::Post(done);
        };
    auto& p = P();
    {
        std::lock_guard lock(p.m);
        if (p.stopping) return;  // a shutdown under way takes no new work
        p.StartIfNeeded();
        p.jobs.push_back(std::move(job));
        // Still under the lock: no worker can pop the job and call End before this Begin.
        JobsInFlight::Begin();
    }
    p.wake.notify_one();
}

void WorkerPool::SetThreadCount(int count) {
    auto& p = P();
    std::lock_guard lock(p.m);
    p.wanted = std::clamp(count, 1, 16);
}

int WorkerPool::ThreadCount() {
    auto& p = P();
    std::lock_guard lock(p.m);
    return p.wanted;
}

std::size_t WorkerPool::Pending() {
    auto& p = P();
    std::lock_guard lock(p.m);
    return p.jobs.size();
}

void WorkerPool::Shutdown() {
    auto& p = P();
    // Swapped out so that the joins run without the lock, which each worker needs in order to wake
    // and see stopping.
    std::vector<std::thread> threads;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(p.m);
        p.stopping = true;
        threads.swap(p.threads);
        dropped.swap(p.jobs);
    }
    p.wake.notify_all();
    for (auto& t : threads)
        if (t.joinable()) t.join();
    // Dropped jobs release their captures here, on the main thread.
    const std::size_t droppedCount = dropped.size();
    dropped.clear();
    for (std::size_t i = 0; i < droppedCount; ++i) JobsInFlight::End();
    std::lock_guard lock(p.m);
    // Cleared only after the joins; a worker that woke to find it false again would go back to
    // waiting and hold up its join.
    p.stopping = false;
}

}  // namespace engine
