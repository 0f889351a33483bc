/*
 * Runs posted jobs one at a time on a background thread. Post appends to a deque under the mutex
 * and wakes the thread, whose loop takes the front job, releases the lock and runs it, logging
 * whatever it throws. The one Worker is a function-local static, so the thread starts with the
 * first Post and is joined when statics are destroyed.
 */
#include "data/provider/FileWorker.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/task/JobsInFlight.h"

namespace lm::detail {
namespace {
class Worker {
public:
    Worker() {
        // The queue is built first so that it outlives this object.
        engine::MainThreadQueue::Empty();
        // Started in the body, when the members Run uses are already constructed.
        _thread = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(_m);
            _stop = true;
        }
        _cv.notify_all();
        _thread.join();
    }
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(_m);
            _jobs.push_back(std::move(job));
            // Counted under the lock, before the worker can take the job; otherwise End could run
            // ahead of its Begin.
            engine::JobsInFlight::Begin();
        }
        _cv.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(_m);
                _cv.wait(lock, [this] { return _stop || !_jobs.empty(); });
                if (_jobs.empty()) return;  // stopping, and nothing left to do
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            try {
                job();
            } catch (const std::exception& e) {
                engine::Log::Error("[FileProvider] a file job failed: {}", e.what());
            } catch (...) {
                engine::Log::Error("[FileProvider] a file job failed");
            }
            // Destroys the job's captures before the count drops.
            job = nullptr;
            engine::JobsInFlight::End();
        }
    }

    std::mutex _m;
    std::condition_variable _cv;
    std::deque<std::function<void()>> _jobs;
    bool _stop = false;
    std::thread _thread;
};

Worker& W() {
    static Worker w;
    return w;
}
}  // namespace

void FileWorker::Post(std::function<void()> job) { W().Post(std::move(job)); }

}  // namespace lm::detail
