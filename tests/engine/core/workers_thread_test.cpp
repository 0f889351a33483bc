// Work from other threads: the worker pool, completion sources and
// cancellation from other threads, and the main-thread queue filled while the
// frame loop drains it. Labelled "thread": also runs under ThreadSanitizer.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/task/Task.h"
#include "engine/task/WorkerPool.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

using engine::MainThreadQueue;
using engine::Task;
using engine::TaskCompletionSource;
using engine::WorkerPool;
using lmtest::FrameDriver;
using namespace std::chrono_literals;

namespace {
// Checks what happens when jobs, completions, cancellations and posts come from threads other than
// the main one. Their effects on tasks and callbacks appear on the main thread while it runs
// frames or drains the queue, so the tests keep frames going with RunUntil until a condition
// holds. Counters raised on other threads are atomic; plain ones are touched only by callbacks
// meant for the main thread. AllDone asks whether each task has ended, successfully or not, and is
// true for an empty list.
bool AllDone(const std::vector<Task<int>>& tasks) {
    for (auto& t : tasks)
        if (!t.IsCompleted()) return false;
    return true;
}
}  // namespace

TEST(WorkerPoolThreads, RunDeliversResultsAndFailuresOnTheMainThread) {
    ASSERT_TRUE(MainThreadQueue::IsMainThread());
    std::atomic<int> offMain{0};
    std::vector<Task<int>> tasks;
    // Job 13 throws among 63 that succeed, so one failure must not disturb its neighbours.
    for (int i = 0; i < 64; ++i)
        tasks.push_back(WorkerPool::Run([i, &offMain] {
            // Counted before the throw, so the expected 64 includes the failing job.
            if (!MainThreadQueue::IsMainThread()) ++offMain;
            if (i == 13) throw std::runtime_error("job broke");
            return i * i;
        }));
    int continuationsOnMain = 0;
    // Adds one only when run on the main thread. A callback run elsewhere would leave the sum
    // below 64, and the wait below would not be met.
    for (auto& t : tasks) t.ContinueWith([&](Task<int>) { continuationsOnMain += MainThreadQueue::IsMainThread(); });
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return AllDone(tasks) && continuationsOnMain == 64; }, 100000, 0.0f));
    EXPECT_EQ(offMain.load(), 64);
    for (int i = 0; i < 64; ++i) {
        if (i == 13) {
            EXPECT_TRUE(tasks[i].IsFaulted());
            EXPECT_THROW(tasks[i].Result(), std::runtime_error);
        } else {
            EXPECT_EQ(tasks[i].Result(), i * i);
        }
    }

    // A token cancelled before the job starts: cancelled, not run.
    engine::CancellationTokenSource cts;
    // Cancelled before the job is handed over, so the outcome does not depend on how fast a worker
    // picks it up.
    cts.Cancel();
    std::atomic<bool> ran{false};
    Task<> skipped = WorkerPool::Run([&] { ran = true; }, cts.Token());
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return skipped.IsCompleted(); }, 100000, 0.0f));
    EXPECT_TRUE(skipped.IsCanceled());
    EXPECT_FALSE(ran.load());
}

TEST(WorkerPoolThreads, EnqueueFromSeveralThreadsPostsEveryDoneToTheMainThread) {
    constexpr int kThreads = 4, kEach = 100;
    std::atomic<int> worked{0};
    // Not atomic, because the done callbacks belong on the main thread. One that ran elsewhere
    // would add 1000 and push the total past the expected 400.
    int done = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // The index is copied into the job, since the loop moves on and ends before the job
            // may run.
            for (int i = 0; i < kEach; ++i)
                WorkerPool::Enqueue(
                    [&, i] {
                        // Raised before the throw, so the 40 failing jobs, ten from each thread,
                        // are counted too.
                        ++worked;
                        if (i % 10 == 0) throw std::runtime_error("some jobs fail");
                    },
                    [&] { done += MainThreadQueue::IsMainThread() ? 1 : 1000; });
        });
    // Joining shows only that all jobs have been handed over, not that they have run.
    for (auto& th : threads) th.join();
    // The wait uses at least, not equal, so a total that overshoots still ends it and is caught by
    // the exact check that follows.
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return done >= kThreads * kEach; }, 100000, 0.0f));
    EXPECT_EQ(done, kThreads * kEach);  // also after a failed job, and only on the main thread
    EXPECT_EQ(worked.load(), kThreads * kEach);
}

TEST(CompletionFromThreads, FirstCompletionWinsAndTakesEffectOnTheMainThread) {
    TaskCompletionSource<int> source;
    Task<int> task = source.GetTask();
    std::atomic<int> winners{0};
    std::vector<std::thread> threads;
    // Eight threads race to complete one task, each with its own number as the value.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            if (source.SetResult(t)) ++winners;
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_FALSE(task.IsCompleted());  // posted: nothing changes off the main thread
    FrameDriver::Step();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // Which thread wins is not fixed, so only the range of the value can be checked.
    EXPECT_GE(task.Result(), 0);

    // The last copy dropped on another thread: cancelled, on the main thread.
    Task<int> orphan;
    {
        TaskCompletionSource<int> lonely;
        orphan = lonely.GetTask();
        // The source is moved into the thread and then into a local there, so its last owner goes
        // on that thread before the join returns.
        std::thread([moved = std::move(lonely)]() mutable { TaskCompletionSource<int> gone = std::move(moved); })
            .join();
    }
    FrameDriver::Step();
    EXPECT_TRUE(orphan.IsCanceled());
}

TEST(CompletionFromThreads, CancelFromAnotherThreadEndsADelay) {
    engine::CancellationTokenSource cts;
    // An hour cannot pass in one step, so only the cancellation can end this delay.
    Task<> delay = engine::Delay(1h, cts.Token());
    std::thread([&] { cts.Cancel(); }).join();
    FrameDriver::Step();
    EXPECT_TRUE(delay.IsCanceled());
}

TEST(MainQueueThreads, PostsWhileTheLoopDrainsRunOnceInPerThreadOrder) {
    constexpr int kThreads = 4, kEach = 2000;
    // One list per thread, sized before the threads start. The posted actions fill them during
    // drains on the main thread, so they need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            // The thread number and index are copied because the action runs later, when the loop
            // has moved on.
            for (int i = 0; i < kEach; ++i) MainThreadQueue::Post([&, t, i] { seen[t].push_back(i); });
        });
    go = true;
    auto total = [&] {
        std::size_t n = 0;
        for (auto& s : seen) n += s.size();
        return n;
    };
    // Frames run before the threads are joined, so posting and draining overlap.
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return total() == kThreads * kEach; }, 1000000, 0.0f));
    for (auto& th : threads) th.join();
    // An extra step gives any action run twice a chance to show up in the exact sizes checked
    // next.
    FrameDriver::Step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

// A resting loop sleeps on the queue's descriptor: posts from other threads
// while it rests make it readable; once the rest ends they do not.
TEST(MainQueueThreads, PostsDuringARestWakeItAndNoneAfter) {
    // Repeated because the posts may land before or during the poll, and both cases must wake it.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // The rest begins before the posters start, so all three posts fall inside it.
        const int fd = MainThreadQueue::BeginRest();
        ASSERT_GE(fd, 0);
        std::vector<std::thread> posters;
        for (int t = 0; t < 3; ++t) posters.emplace_back([] { MainThreadQueue::Post([] {}); });
        pollfd wake{fd, POLLIN, 0};
        // Readable at once or soon: the bound only stops a broken wake from hanging the test.
        EXPECT_EQ(::poll(&wake, 1, 2000), 1);
        for (auto& p : posters) p.join();
        MainThreadQueue::EndRest();
        // Waking the descriptor does not consume the actions; all three are still queued.
        EXPECT_EQ(MainThreadQueue::Drain(), 3);
        // Joined before the poll, so the post has certainly happened when the descriptor is
        // checked.
        std::thread([] { MainThreadQueue::Post([] {}); }).join();
        wake.revents = 0;
        EXPECT_EQ(::poll(&wake, 1, 0), 0) << "no rest, no wake";
        EXPECT_EQ(MainThreadQueue::Drain(), 1);
    }
}

TEST(WorkerPoolThreads, ShutdownJoinsAndTheNextUseStartsAgain) {
    Task<int> first = WorkerPool::Run([] { return 1; });
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return first.IsCompleted(); }, 100000, 0.0f));
    // Stops the pool after its first job; the job below must then get a working pool without any
    // explicit restart.
    WorkerPool::Shutdown();
    Task<int> second = WorkerPool::Run([] { return 2; });
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return second.IsCompleted(); }, 100000, 0.0f));
    EXPECT_EQ(second.Result(), 2);
}
