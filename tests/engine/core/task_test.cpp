// Tasks: eager start, continuations from the main-thread queue, delays in
// real time, cancellation, failures, routines awaiting tasks, and the frames
// the engine owns. Runs under the address and undefined-behaviour sanitizers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/App.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/task/Task.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::MainThreadQueue;
using engine::Task;
using engine::TaskCompletionSource;
using engine::TaskStatus;
using engine::detail::TaskScheduler;
using lmtest::FrameDriver;
using namespace std::chrono_literals;

namespace {
// Steps coroutine tasks through frames and checks when an awaiting coroutine goes on and how it
// ends. Awaiting an unfinished task suspends the coroutine; completing that task queues the
// continuation, and a queue drain or a FrameDriver step resumes it. The helper coroutines write
// through raw pointers into locals of the test body, so those locals must outlive them. Guard's
// destructor counts coroutine frames that are gone, whether they returned, were cancelled or were
// freed while suspended. The Tasks fixture demands after each test that no frame is left alive.
struct Guard {
    int* ends;
    explicit Guard(int* e) : ends(e) {}
    Guard(const Guard&) = delete;
    ~Guard() { ++*ends; }
};

// The first entry is logged inside the caller's call, the second only once the wait is over, so
// the log shows on which side of the await the coroutine stands.
Task<int> AddOne(Task<int> source, std::vector<std::string>* log) {
    log->push_back("started");
    int v = co_await source;
    log->push_back("resumed " + std::to_string(v));
    co_return v + 1;
}

Task<int> Twice(Task<int> inner, std::vector<std::string>* log) {
    Task<int> first = AddOne(inner, log);
    int a = co_await first;
    co_return a * 2;
}

class Tasks : public ::testing::Test {
protected:
    // The live count is read only after one more step, because ended frames are freed there and
    // not at the moment they end. A test that leaves a coroutine suspended fails here.
    void TearDown() override {
        FrameDriver::Step();  // frees frames that ended
        EXPECT_EQ(TaskScheduler::LiveFrames(), 0u);
        engine::SceneManager::Reset();
    }
};
}  // namespace

TEST_F(Tasks, StartAtOnceAndGoOnFromTheQueueNeverInline) {
    TaskCompletionSource<int> source;
    std::vector<std::string> log;
    // Two frames now wait: AddOne on the source, and Twice on the task that AddOne returned.
    Task<int> outer = Twice(source.GetTask(), &log);
    EXPECT_EQ(log, std::vector<std::string>{"started"});  // ran inside the call up to its wait
    EXPECT_EQ(outer.Status(), TaskStatus::Running);
    // Reading the result of a running task throws; it does not block.
    EXPECT_THROW(outer.Result(), std::logic_error);

    EXPECT_TRUE(source.SetResult(20));
    EXPECT_FALSE(source.SetResult(99));  // the first completion wins
    EXPECT_EQ(log.size(), 1u);           // not inside SetResult
    // The first action resumes AddOne with 20, which returns 21. That queues Twice while the drain
    // is running, and Twice gives 21 * 2 = 42.
    EXPECT_EQ(MainThreadQueue::Drain(), 2);  // both awaiting frames go on in one drain
    EXPECT_EQ(log, (std::vector<std::string>{"started", "resumed 20"}));
    ASSERT_TRUE(outer.IsCompletedSuccessfully());
    EXPECT_EQ(outer.Result(), 42);
}

TEST_F(Tasks, AwaitingAnEndedTaskGoesOnAtOnce) {
    std::vector<std::string> log;
    // The source has already ended, so the await does not suspend and 1 + 1 is ready when the call
    // returns.
    Task<int> t = AddOne(Task<int>::FromResult(1), &log);
    EXPECT_EQ(log, (std::vector<std::string>{"started", "resumed 1"}));
    EXPECT_EQ(t.Result(), 2);
    EXPECT_TRUE(MainThreadQueue::Empty());
}

namespace {
// A normal end sets the flag and raises the count. Cancellation throws out of the await, so the
// count rises while the flag stays false.
Task<> Sleep(std::chrono::milliseconds d, CancellationToken token, int* ends, bool* after) {
    Guard g(ends);
    Task<> wait = engine::Delay(d, token);
    co_await wait;
    *after = true;
}
}  // namespace

TEST_F(Tasks, DelayRunsInRealTimeCheckedBeforeTheDrain) {
    // At scale zero the scaled clock stands still, so the delay can end only by real time.
    engine::Time::SetTimeScale(0.0f);  // real time, whatever the game clock does
    int ends = 0;
    bool after = false;
    Task<> t = Sleep(100ms, {}, &ends, &after);
    // Five steps of 1/60 s make 83 ms, short of the delay. The sixth reaches 100 ms, and the same
    // step also resumes the coroutine.
    FrameDriver::Steps(5);  // 83 ms
    EXPECT_FALSE(after);
    FrameDriver::Step();  // 100 ms
    EXPECT_TRUE(after);
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(ends, 1);

    after = false;
    Task<> longer = Sleep(std::chrono::minutes(5), {}, &ends, &after);
    // 300 s is exactly the five minutes asked for; the step after it notices that the time has
    // passed.
    FrameDriver::AdvanceRealtime(300.0);
    FrameDriver::Step();
    EXPECT_TRUE(after);

    // Zero and negative delays have ended on return and leave no timer behind, as the count below
    // confirms.
    EXPECT_TRUE(engine::Delay(0ms).IsCompletedSuccessfully());
    EXPECT_TRUE(engine::Delay(-5ms).IsCompletedSuccessfully());
    EXPECT_EQ(TaskScheduler::PendingTimers(), 0u);
    // The scale is static state that later tests would inherit, so it is put back.
    engine::Time::SetTimeScale(1.0f);
}

namespace {
// Turns the way a task ended into text. Only cancellation is caught; another exception would pass
// on into the returned task.
Task<std::string> Outcome(Task<> inner) {
    try {
        co_await inner;
        co_return "ok";
    } catch (const engine::TaskCanceledError&) {
        co_return "cancelled";
    }
}
}  // namespace

TEST_F(Tasks, CancellationEndsTheDelayAndTravelsAsCancelled) {
    CancellationTokenSource cts;
    int ends = 0;
    bool after = false;
    Task<> sleeping = Sleep(10s, cts.Token(), &ends, &after);
    Task<std::string> watcher = Outcome(sleeping);
    FrameDriver::Steps(3);
    cts.Cancel();
    cts.Cancel();  // once is enough
    // Cancel does not resume the waiting coroutine inline, so its status changes only when the
    // queue is drained.
    EXPECT_EQ(sleeping.Status(), TaskStatus::Running);  // ends at the next drain
    // One step carries the cancellation from the delay through Sleep to the watcher, because
    // continuations queued during a drain run in that drain.
    FrameDriver::Step();
    EXPECT_TRUE(sleeping.IsCanceled());
    EXPECT_FALSE(after);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(watcher.Result(), "cancelled");
    // Asking a cancelled task for its result throws the same error type that an awaiter would see.
    EXPECT_THROW(sleeping.Result(), engine::TaskCanceledError);
    EXPECT_EQ(TaskScheduler::PendingTimers(), 0u);

    // A token already cancelled: the delay ends cancelled inside the call.
    Task<> early = engine::Delay(1s, cts.Token());
    EXPECT_TRUE(early.IsCanceled());
    EXPECT_EQ(Outcome(early).Result(), "cancelled");

    // Cancelling after the delay ended changes nothing.
    CancellationTokenSource late;
    Task<> quick = engine::Delay(10ms, late.Token());
    // One frame of about 16.7 ms is enough for the 10 ms delay, so the cancel below comes too
    // late.
    FrameDriver::Step();
    late.Cancel();
    FrameDriver::Step();
    EXPECT_TRUE(quick.IsCompletedSuccessfully());
    // The token reports the request although the finished task keeps its successful state.
    EXPECT_TRUE(late.Token().IsCancellationRequested());
    EXPECT_THROW(late.Token().ThrowIfCancellationRequested(), engine::TaskCanceledError);
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

namespace {
// The exception does not reach whoever called or resumed this coroutine; it is stored in the
// returned task and thrown again at the await.
Task<int> Throws(Task<> before) {
    co_await before;
    throw std::runtime_error("task broke");
}
Task<std::string> Catches(Task<int> inner) {
    try {
        co_await inner;
        co_return "no";
    } catch (const std::runtime_error& e) {
        co_return e.what();
    }
}
}  // namespace

TEST_F(Tasks, FailuresReachTheAwaiterAndUnreadOnesAreLogged) {
    lmtest::LogCapture logs;
    TaskCompletionSource<> gate;
    Task<int> failing = Throws(gate.GetTask());
    Task<std::string> catcher = Catches(failing);
    gate.SetResult();
    // One step is enough for both waits: the gate resumes Throws, whose failure then resumes
    // Catches.
    FrameDriver::Step();
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(catcher.Result(), "task broke");
    // The failure stays in the task, so it can be read again after an awaiter has caught it.
    EXPECT_THROW(failing.Result(), std::runtime_error);

    {
        // Nobody awaits this one: logged when the last handle goes.
        TaskCompletionSource<> g2;
        Task<int> orphan = Throws(g2.GetTask());
        g2.SetResult();
        FrameDriver::Steps(2);
        // The orphan has failed by now, but its handle still exists and could still be read, so
        // nothing is reported yet.
        EXPECT_EQ(logs.Count({"[Task]", "task broke"}), 0);
    }
    // Closing the block dropped the last handle. A count of one also shows that the failing task
    // above, which had the same message but was awaited, was not reported.
    EXPECT_EQ(logs.Count({"[Task]", "nobody awaited", "task broke"}), 1);
}

namespace {
// Stores the value and the number of the frame in which the routine went on, so a test can check
// the timing as well as the result.
engine::Routine AwaitsTask(Task<int> t, int* got, int* atFrame) {
    int v = co_await t;
    *got = v;
    *atFrame = static_cast<int>(engine::Time::frameCount());
}
}  // namespace

TEST_F(Tasks, RoutinesAwaitTasks) {
    lmtest::LogCapture logs;
    auto* host = engine::Object::Create("Host")->AddComponent<engine::RoutineHost>();
    TaskCompletionSource<int> source;
    int got = 0, atFrame = 0;
    host->StartRoutine(AwaitsTask(source.GetTask(), &got, &atFrame));
    FrameDriver::Steps(2);
    EXPECT_EQ(got, 0);
    source.SetResult(5);
    const int now = static_cast<int>(engine::Time::frameCount());
    FrameDriver::Step();
    EXPECT_EQ(got, 5);
    // The result was set between frames, so the routine goes on in the very next frame.
    EXPECT_EQ(atFrame, now + 1);

    // An ended task: no wait at all. A failed one ends the routine, logged.
    got = 0;
    host->StartRoutine(AwaitsTask(Task<int>::FromResult(8), &got, &atFrame));
    // No step was taken: the routine ran to its end inside StartRoutine.
    EXPECT_EQ(got, 8);
    host->StartRoutine(AwaitsTask(Task<int>::FromException(std::make_exception_ptr(std::runtime_error("no value"))),
                                  &got, &atFrame));
    EXPECT_EQ(logs.Count({"[Routine]", "no value"}), 1);
    // All three routines have left the host, including the one ended by an exception.
    EXPECT_EQ(host->RunningCount(), 0u);
}

TEST_F(Tasks, CompletionSourceDroppedWithoutAResultCancels) {
    Task<int> t;
    {
        TaskCompletionSource<int> source;
        // Sources that are copies share one task, so cancellation comes only when both have gone
        // at the end of the block.
        auto copy = source;
        t = source.GetTask();
    }
    EXPECT_TRUE(t.IsCanceled());
    TaskCompletionSource<> failing;
    EXPECT_TRUE(failing.SetException(std::make_exception_ptr(std::runtime_error("x"))));
    // The failure was recorded first, so the later cancel is refused and the task stays faulted.
    EXPECT_FALSE(failing.SetCanceled());
    EXPECT_TRUE(failing.GetTask().IsFaulted());
    EXPECT_NE(failing.GetTask().Exception(), nullptr);
}

namespace {
// The polling wait that awaitable code builds on Delay: test, then pause 2 ms.
Task<> PollUntil(std::function<bool()> pred) {
    // The test comes before the pause, so a condition that already holds costs no timer. The pause
    // is shorter than a frame, but timers are looked at once per frame, so the next test waits for
    // the next frame.
    while (!pred()) {
        Task<> pause = engine::Delay(2ms);
        co_await pause;
    }
}
// An exception thrown by the predicate ends PollUntil's task and comes out at the await here,
// where its message becomes the result.
Task<std::string> PollOutcome(std::function<bool()> pred) {
    try {
        Task<> wait = PollUntil(pred);
        co_await wait;
        co_return "held";
    } catch (const std::exception& e) {
        co_return e.what();
    }
}
}  // namespace

TEST_F(Tasks, PollingWaitTestsAtMostOncePerFrame) {
    int tests = 0;
    EXPECT_TRUE(PollUntil([&] { return ++tests > 0; }).IsCompletedSuccessfully());  // held: no delay at all
    EXPECT_EQ(TaskScheduler::PendingTimers(), 0u);

    tests = 0;
    bool flag = false;
    Task<> wait = PollUntil([&] {
        ++tests;
        return flag;
    });
    // The first test ran inside the call, before any frame.
    EXPECT_EQ(tests, 1);
    FrameDriver::Steps(4);
    // One test in the call plus one in each of the four frames.
    EXPECT_EQ(tests, 5);
    flag = true;
    FrameDriver::Step();
    EXPECT_TRUE(wait.IsCompletedSuccessfully());

    int calls = 0;
    // The first call happens at once and the second and third in the first two steps, so the
    // failure has arrived well before the three steps are over.
    Task<std::string> broken = PollOutcome([&]() -> bool {
        if (++calls == 3) throw std::runtime_error("predicate broke");
        return false;
    });
    FrameDriver::Steps(3);
    EXPECT_EQ(broken.Result(), "predicate broke");
}

TEST_F(Tasks, ContinueWithRunsFromTheQueueAfterTheEnd) {
    TaskCompletionSource<int> source;
    std::vector<int> seen;
    source.GetTask().ContinueWith([&](Task<int> t) { seen.push_back(t.Result()); });
    source.SetResult(3);
    // The callback is only queued by SetResult, not run inside it.
    EXPECT_TRUE(seen.empty());
    FrameDriver::Step();
    EXPECT_EQ(seen, std::vector<int>{3});
    // A callback added after the task has ended is still run, by the next step at the latest.
    Task<int>::FromResult(4).ContinueWith([&](Task<int> t) { seen.push_back(t.Result()); });
    FrameDriver::Step();
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

TEST_F(Tasks, MoveOnlyValues) {
    TaskCompletionSource<std::unique_ptr<int>> source;
    Task<std::unique_ptr<int>> t = source.GetTask();
    source.SetResult(std::make_unique<int>(9));
    // A unique_ptr cannot be copied, so the value is moved out of the task and the caller now owns
    // it.
    std::unique_ptr<int> v = t.Result();
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, 9);
}

namespace {
// Waits on a task that is not completed while the frame lives. The guard then shows that
// destroying a suspended frame still runs the destructors of its locals.
Task<> Forever(Task<> never, int* ends) {
    Guard g(ends);
    co_await never;
}
}  // namespace

TEST(TasksAtShutdown, FramesThatNeverEndedAreFreed) {
    int ends = 0;
    // Held by pointer so the test chooses when the source goes: after the shutdown, once the
    // frames awaiting it are already freed.
    auto* never = new TaskCompletionSource<>();
    // The returned task is dropped at once, yet the suspended frame stays alive and is counted
    // below.
    Forever(never->GetTask(), &ends);
    Forever(never->GetTask(), &ends);
    EXPECT_EQ(TaskScheduler::LiveFrames(), 2u);
    engine::App::Shutdown();
    EXPECT_EQ(TaskScheduler::LiveFrames(), 0u);
    EXPECT_EQ(ends, 2);
    delete never;  // its task ends cancelled, with nobody left to resume
    // Dropping the source cancelled its task; this step shows that nothing tries to resume the
    // freed frames.
    FrameDriver::Step();
}
