// Awaitable waits: predicate polling, ticks, timed waits with truncation,
// clamping and cancellation, and failures reaching the awaiting code. Time is
// driven by the frames; nothing sleeps.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/task/Task.h"
#include "runtime/tasks/TaskHelper.h"
#include "support/TestEnv.h"

using engine::Task;
using engine::detail::TaskScheduler;
using lm::TaskHelper;

namespace {
struct Outcome {
    bool resumed = false;
    std::int64_t frame = -1;
    bool onMainThread = false;
    std::string error;
};

const std::thread::id kMainThread = std::this_thread::get_id();

// Awaits the task and notes when and where the caller went on.
Task<> Await(Task<> task, Outcome* outcome) {
    try {
        co_await task;
    } catch (const engine::TaskCanceledError&) {
        outcome->error = "cancelled";
    } catch (const std::exception& e) {
        outcome->error = e.what();
    }
    outcome->resumed = true;
    outcome->frame = engine::Time::frameCount();
    outcome->onMainThread = std::this_thread::get_id() == kMainThread;
}
}  // namespace

TEST(TaskHelper, PredicatesThatAlreadyHoldCompleteInsideTheCall) {
    int calls = 0;
    Task<> until = TaskHelper::WaitUntil([&] { return ++calls > 0; });
    EXPECT_TRUE(until.IsCompletedSuccessfully());
    Task<> whileFalse = TaskHelper::WaitWhile([&] { return ++calls < 0; });
    EXPECT_TRUE(whileFalse.IsCompletedSuccessfully());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(TaskScheduler::PendingTimers(), 0u);

    // Awaiting a completed task goes on at once.
    Outcome outcome;
    Await(until, &outcome);
    EXPECT_TRUE(outcome.resumed);
}

TEST(TaskHelper, WaitUntilTestsAtMostOncePerFrameAndNeverWithin2ms) {
    bool ready = false;
    int calls = 0;
    Outcome outcome;
    Await(TaskHelper::WaitUntil([&] {
              ++calls;
              return ready;
          }),
          &outcome);
    EXPECT_EQ(calls, 1);

    // Frames of 5 ms: one test per frame.
    lmtest::RunFrames(4, 0.005f);
    EXPECT_EQ(calls, 5);
    // Frames of 1 ms: a test every other frame.
    lmtest::RunFrames(10, 0.001f);
    EXPECT_GE(calls, 9);
    EXPECT_LE(calls, 10);
    EXPECT_FALSE(outcome.resumed);

    ready = true;
    const int before = calls;
    engine::App::RunFrame(0.005f);
    EXPECT_EQ(calls, before + 1);
    // The awaiting caller goes on in the same frame's queue drain, on the main thread.
    EXPECT_TRUE(outcome.resumed);
    EXPECT_EQ(outcome.frame, engine::Time::frameCount());
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_TRUE(outcome.error.empty());
    EXPECT_EQ(TaskScheduler::PendingTimers(), 0u);
}

TEST(TaskHelper, WaitWhileEndsWhenThePredicateTurnsFalse) {
    int left = 3;
    Task<> wait = TaskHelper::WaitWhile([&] { return left-- > 0; });
    lmtest::RunFrames(2, 0.01f);
    EXPECT_FALSE(wait.IsCompleted());
    lmtest::RunFrames(1, 0.01f);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
}

TEST(TaskHelper, TimedWaitsTable) {
    struct Case {
        const char* name;
        float seconds;
        bool atOnce;
        double notYet;  // real seconds after which the wait has not ended
        double done;    // ... and has
    };
    const std::vector<Case> cases{
        {"zero", 0.0f, true, 0, 0},
        {"negative", -3.0f, true, 0, 0},
        {"below a millisecond truncates to none", 0.0009f, true, 0, 0},
        {"1.5 ms waits 1 ms", 0.0015f, false, 0.0008, 0.0012},
        {"two seconds", 2.0f, false, 1.99, 2.01},
        // seconds x 1000 beyond 32 bits stops at 2^31 - 1 ms.
        {"beyond 32 bits clamps", 3.0e6f, false, 2147483.0, 2147484.0},
    };
    for (const auto& c : cases) {
        Task<> wait = TaskHelper::WaitTime(c.seconds);
        if (c.atOnce) {
            EXPECT_TRUE(wait.IsCompletedSuccessfully()) << c.name;
            continue;
        }
        EXPECT_FALSE(wait.IsCompleted()) << c.name;
        engine::App::RunFrame(static_cast<float>(c.notYet));
        EXPECT_FALSE(wait.IsCompleted()) << c.name;
        engine::App::RunFrame(static_cast<float>(c.done - c.notYet));
        EXPECT_TRUE(wait.IsCompletedSuccessfully()) << c.name;
    }

    Task<> tick = TaskHelper::WaitTick();
    engine::App::RunFrame(0.009f);
    EXPECT_FALSE(tick.IsCompleted());
    engine::App::RunFrame(0.002f);
    EXPECT_TRUE(tick.IsCompleted());
}

TEST(TaskHelper, CancellingASourceEndsTheWaitAsCancelled) {
    engine::CancellationTokenSource source;
    Outcome outcome;
    Task<> wait = TaskHelper::WaitTime(5.0f, source);
    Await(wait, &outcome);
    lmtest::RunFrames(3, 0.1f);
    EXPECT_FALSE(outcome.resumed);
    source.Cancel();
    engine::App::RunFrame(0.1f);
    EXPECT_TRUE(wait.IsCanceled());
    EXPECT_TRUE(outcome.resumed);
    EXPECT_EQ(outcome.error, "cancelled");

    // A source cancelled before the wait starts cancels it at once; zero
    // seconds still complete at once.
    EXPECT_TRUE(TaskHelper::WaitTime(1.0f, source).IsCanceled());
    EXPECT_TRUE(TaskHelper::WaitTime(0.0f, source).IsCompletedSuccessfully());

    // Left pending at the end of the process; freed there.
    engine::CancellationTokenSource never;
    Outcome pending;
    Await(TaskHelper::WaitTime(100.0f, never), &pending);
    Await(TaskHelper::WaitUntil([] { return false; }), &pending);
    EXPECT_FALSE(pending.resumed);
}

TEST(TaskHelper, APredicateThatThrowsReachesTheAwaitingCaller) {
    int calls = 0;
    Outcome outcome;
    Task<> wait = TaskHelper::WaitUntil([&]() -> bool {
        if (++calls == 2) throw std::runtime_error("predicate broke");
        return false;
    });
    Await(wait, &outcome);
    lmtest::RunFrames(1, 0.01f);
    EXPECT_TRUE(wait.IsFaulted());
    EXPECT_TRUE(outcome.resumed);
    EXPECT_EQ(outcome.error, "predicate broke");

    Task<> thrown = TaskHelper::WaitWhile([]() -> bool { throw std::logic_error("at once"); });
    EXPECT_TRUE(thrown.IsFaulted());
}
