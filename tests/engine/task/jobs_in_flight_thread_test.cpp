// The count of file jobs in flight: the worker pool counts a job from its
// queueing until its `done` is posted, drops end their count, and a wait for
// none in flight returns at its bound while a job hangs. Labelled "thread":
// also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/task/JobsInFlight.h"
#include "engine/task/WorkerPool.h"

using engine::JobsInFlight;
using engine::MainThreadQueue;
using engine::WorkerPool;
using namespace std::chrono_literals;

namespace {
// Long enough never to run out on a sound run; the waits return far sooner.
constexpr auto kLong = 60s;
// A job that takes a little while, so its result is not there by chance.
constexpr auto kSlowJob = 50ms;

class JobsInFlightTest : public ::testing::Test {
protected:
    void TearDown() override {
        WorkerPool::Shutdown();
        MainThreadQueue::Clear();
    }
};
}  // namespace

TEST_F(JobsInFlightTest, AWaitReturnsOnceEveryJobHasPostedItsResult) {
    EXPECT_EQ(JobsInFlight::Count(), 0);
    EXPECT_TRUE(JobsInFlight::WaitIdle(0ms));
    int delivered = 0;
    int done = 0;
    WorkerPool::Enqueue([] { std::this_thread::sleep_for(kSlowJob); }, [&done] { ++done; });
    // Run's task ends through the queue too.
    engine::Task<int> task = WorkerPool::Run([] {
        std::this_thread::sleep_for(kSlowJob);
        return 7;
    });
    task.ContinueWith([&delivered](engine::Task<int> t) { delivered = t.Result(); });
    EXPECT_GE(JobsInFlight::Count(), 1);

    ASSERT_TRUE(JobsInFlight::WaitIdle(kLong));
    EXPECT_EQ(JobsInFlight::Count(), 0);
    // One drain finds both results.
    MainThreadQueue::Drain();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(delivered, 7);
}

TEST_F(JobsInFlightTest, AHangingJobHoldsTheCountAndTheWaitEndsAtItsBound) {
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::atomic<bool> finished{false};
    WorkerPool::Enqueue([open] { open.wait(); }, [&finished] { finished = true; });
    EXPECT_FALSE(JobsInFlight::WaitIdle(20ms));
    EXPECT_EQ(JobsInFlight::Count(), 1);
    MainThreadQueue::Drain();
    EXPECT_FALSE(finished.load());

    gate.set_value();
    ASSERT_TRUE(JobsInFlight::WaitIdle(kLong));
    MainThreadQueue::Drain();
    EXPECT_TRUE(finished.load());
}

TEST_F(JobsInFlightTest, AJobThatThrowsStillEndsItsCount) {
    bool done = false;
    WorkerPool::Enqueue([] { throw std::runtime_error("job broke"); }, [&done] { done = true; });
    WorkerPool::Enqueue([] { throw 3; });
    ASSERT_TRUE(JobsInFlight::WaitIdle(kLong));
    MainThreadQueue::Drain();
    EXPECT_TRUE(done);
}

TEST_F(JobsInFlightTest, JobsDroppedByAShutdownEndTheirCount) {
    WorkerPool::SetThreadCount(1);
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::promise<void> started;
    WorkerPool::Enqueue([open, &started] {
        started.set_value();
        open.wait();
    });
    // The one thread is busy: these stay queued.
    for (int i = 0; i < 3; ++i) WorkerPool::Enqueue([] {}, [] {});
    started.get_future().wait();
    EXPECT_EQ(JobsInFlight::Count(), 4);
    EXPECT_EQ(WorkerPool::Pending(), 3u);

    // The gate opens once the shutdown has taken the queued jobs away (the
    // one thread cannot take them while it waits at the gate).
    std::thread opener([&gate] {
        while (WorkerPool::Pending() != 0) std::this_thread::yield();
        gate.set_value();
    });
    WorkerPool::Shutdown();
    opener.join();
    EXPECT_EQ(JobsInFlight::Count(), 0);
    EXPECT_TRUE(JobsInFlight::WaitIdle(0ms));
}
