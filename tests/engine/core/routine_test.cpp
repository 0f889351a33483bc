// Routines: the first step inside the start, every wait kind with driven
// time, nesting, stop, death with the host, a routine destroying its own host,
// and failures. Runs under the address and undefined-behaviour sanitizers.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using engine::Object;
using engine::Routine;
using engine::RoutineHandle;
using engine::RoutineHost;
using lmtest::FrameDriver;

namespace {
// Counts how many times a routine's frame was torn down (its locals destroyed).
struct Guard {
    // Points at a counter owned by the test body, so that counter has to outlive the coroutine
    // frame holding the guard.
    int* ends;
    explicit Guard(int* e) : ends(e) {}
    // A copy would run the destructor a second time for the same frame and push the count past the
    // number of teardowns.
    Guard(const Guard&) = delete;
    ~Guard() { ++*ends; }
};

// Loops without an exit, so its frame goes away only when something destroys it. That makes *ends
// a direct sign of a stop. *steps rises once inside the start and once per frame after it: a start
// and two frames give 3.
Routine Counter(int* steps, int* ends) {
    Guard g(ends);
    for (;;) {
        ++*steps;
        engine::NextFrame next;
        co_await next;
    }
}

RoutineHost* MakeHost(const char* name = "Host") { return Object::Create(name)->AddComponent<RoutineHost>(); }

class Routines : public ::testing::Test {
protected:
    // Time scale and scenes are static state shared by all tests in the program, so a test that
    // leaves them changed would alter the next one.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::SceneManager::Reset();
    }
};
}  // namespace

namespace {
Routine FirstSteps(std::vector<int>* out) {
    out->push_back(1);
    engine::NextFrame next;
    co_await next;
    out->push_back(2);
}
Routine Instant(int* ran) {
    ++*ran;
    co_return;
}
}  // namespace

TEST_F(Routines, FirstStepRunsInsideStart) {
    auto* host = MakeHost();
    std::vector<int> out;
    auto handle = host->StartRoutine(FirstSteps(&out));
    EXPECT_EQ(out, std::vector<int>{1});
    EXPECT_TRUE(host->IsRunning(handle));
    FrameDriver::Step();
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    EXPECT_FALSE(host->IsRunning(handle));
    EXPECT_EQ(host->RunningCount(), 0u);

    int ran = 0;
    auto done = host->StartRoutine(Instant(&ran));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(done);  // finished inside the start: no handle
}

namespace {
enum class Kind { NextFrame, Seconds, Realtime, Until, While };
struct WaitCase {
    const char* name;
    Kind kind;
    float seconds;
    // Applied before the routine starts. At 0.5, a scaled wait of half a second needs twice the
    // frames.
    float timeScale;
    int flipAfter;  // frames after which the predicate's flag flips
    int frames;     // frames until the routine goes on
};

// The parameters are taken by value, so the coroutine frame holds its own copy of the predicate
// across the wait. What the predicate captured by reference still has to outlive the wait. The
// predicate may be empty for the kinds that do not use it, and *resumedAt keeps its old value
// until the wait is over.
Routine WaitOnce(Kind kind, float seconds, std::function<bool()> pred, int* resumedAt) {
    switch (kind) {
        case Kind::NextFrame: {
            engine::NextFrame w;
            co_await w;
            break;
        }
        case Kind::Seconds: {
            engine::WaitForSeconds w{seconds};
            co_await w;
            break;
        }
        case Kind::Realtime: {
            engine::WaitForSecondsRealtime w{seconds};
            co_await w;
            break;
        }
        case Kind::Until: {
            engine::WaitUntil w{pred};
            co_await w;
            break;
        }
        case Kind::While: {
            engine::WaitWhile w{pred};
            co_await w;
            break;
        }
    }
    *resumedAt = static_cast<int>(engine::Time::frameCount());
}
}  // namespace

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::SceneManager::Reset();
    }
};

// Starts one wait, drives frames until it resumes and compares the frame number it recorded with
// the one read before the start.
TEST_P(RoutineWaits, GoesOnAfterTheExpectedFrames) {
    const WaitCase& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    auto* host = MakeHost();
    bool flag = false;
    int tests = 0;
    auto pred = [&] {
        ++tests;
        // WaitUntil goes on when this turns true and WaitWhile when it turns false, so inverting
        // the flag lets both kinds resume on the same flip.
        return c.kind == Kind::Until ? flag : !flag;
    };
    int resumedAt = -1;
    const int start = static_cast<int>(engine::Time::frameCount());
    host->StartRoutine(WaitOnce(c.kind, c.seconds, pred, &resumedAt));
    EXPECT_EQ(tests, 0);  // predicates are first tested on the next frame
    // The limit keeps a wait that does not resume from hanging the test. The longest case needs 60
    // frames, and a miss shows up below because resumedAt is still -1.
    for (int i = 1; i <= 200 && resumedAt < 0; ++i) {
        FrameDriver::Step();
        // The flag flips after the step, so the predicate sees it one frame later: with flipAfter
        // 5 the sixth test is the first to see it, hence 6 expected frames. A flipAfter of 0 does
        // not match any i, as i starts at 1.
        if (i == c.flipAfter) flag = true;
    }
    EXPECT_EQ(resumedAt - start, c.frames);
    if (c.kind == Kind::Until || c.kind == Kind::While) {
        EXPECT_EQ(tests, c.frames);  // once per frame
    }
}

// The half-second cases fix the driven frame at 1/60 second: 0.5 s takes 30 frames, and 60 at half
// speed. The realtime case still takes 30 with the time scale at 0. A wait of zero seconds still
// costs one frame.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RoutineWaits,
    ::testing::Values(WaitCase{"NextFrame", Kind::NextFrame, 0, 1, 0, 1},
                      WaitCase{"ZeroSeconds", Kind::Seconds, 0.0f, 1, 0, 1},
                      WaitCase{"HalfSecond", Kind::Seconds, 0.5f, 1, 0, 30},
                      WaitCase{"HalfSecondAtHalfSpeed", Kind::Seconds, 0.5f, 0.5f, 0, 60},
                      WaitCase{"RealtimeWhileTimeStands", Kind::Realtime, 0.5f, 0.0f, 0, 30},
                      WaitCase{"UntilFlagAfter5", Kind::Until, 0, 1, 5, 6},
                      WaitCase{"WhileFlagAfter3", Kind::While, 0, 1, 3, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, ScaledWaitStandsStillAtTimeScaleZero) {
    auto* host = MakeHost();
    int resumedAt = -1;
    engine::Time::SetTimeScale(0.0f);
    // The null predicate becomes an empty std::function, which is fine here because the Seconds
    // branch does not call it.
    host->StartRoutine(WaitOnce(Kind::Seconds, 0.1f, nullptr, &resumedAt));
    FrameDriver::Steps(100);
    EXPECT_EQ(resumedAt, -1);
    engine::Time::SetTimeScale(1.0f);
    // 0.1 s is 6 frames of 1/60 second. The seventh leaves room for rounding in the summed float
    // time.
    FrameDriver::Steps(7);
    EXPECT_GT(resumedAt, 0);
}

TEST_F(Routines, RealtimeWaitSeesRealTimeBetweenFrames) {
    auto* host = MakeHost();
    int resumedAt = -1;
    host->StartRoutine(WaitOnce(Kind::Realtime, 10.0f, nullptr, &resumedAt));
    // The whole wait passes between two frames, so a single step has to be enough. Counting frame
    // time alone would leave the routine waiting.
    FrameDriver::AdvanceRealtime(10.0);
    FrameDriver::Step();
    EXPECT_GT(resumedAt, 0);
}

namespace {
// Takes three steps with two waits between them. A requested failure is thrown in the third step,
// after a resume, so it has to travel through the awaiting parent and not through the original
// start call.
Routine Child(std::vector<std::string>* log, bool fail) {
    log->push_back("child-1");
    engine::NextFrame a;
    co_await a;
    log->push_back("child-2");
    engine::NextFrame b;
    co_await b;
    if (fail) throw std::runtime_error("child broke");
    log->push_back("child-3");
}
// Awaits one child as a temporary inside a try block and a second one as a named local outside it.
// The second child gets false, so it runs to its end even when the first one failed.
Routine Parent(std::vector<std::string>* log, bool fail) {
    log->push_back("parent-1");
    try {
        co_await Child(log, fail);
        log->push_back("parent-after");
    } catch (const std::runtime_error& e) {
        log->push_back(std::string("caught ") + e.what());
    }
    Routine second = Child(log, false);
    co_await second;
    log->push_back("parent-end");
}
}  // namespace

// The start logs parent-1 and child-1, and the first frame logs child-2. The second frame ends the
// first child and goes straight into the second, which logs child-1 again. Two more frames bring
// its child-2, then child-3 and parent-end, so the last Steps(3) has one frame to spare.
TEST_F(Routines, AwaitedRoutineRunsNestedAndPassesItsFailureUp) {
    for (bool fail : {false, true}) {
        auto* host = MakeHost();
        std::vector<std::string> log;
        host->StartRoutine(Parent(&log, fail));
        EXPECT_EQ(log, (std::vector<std::string>{"parent-1", "child-1"}));  // nested first step, at once
        FrameDriver::Step();
        EXPECT_EQ(log.back(), "child-2");
        FrameDriver::Step();
        // The child ends and the parent goes on in the same frame, into the next child.
        const std::string middle = fail ? "caught child broke" : "parent-after";
        std::vector<std::string> expected{"parent-1", "child-1", "child-2"};
        if (!fail) expected.push_back("child-3");
        expected.push_back(middle);
        expected.push_back("child-1");
        EXPECT_EQ(log, expected);
        FrameDriver::Steps(3);
        EXPECT_EQ(log.back(), "parent-end");
        EXPECT_EQ(host->RunningCount(), 0u);
    }
}

namespace {
Routine WaitFor(RoutineHandle other, bool* done) {
    engine::WaitForRoutine w{other};
    co_await w;
    *done = true;
}
}  // namespace

// The waiter sits on host B while the routine it watches belongs to host A. The counter does not
// finish by itself, so the wait can end only through the stop, and B notices it on the following
// step.
TEST_F(Routines, WaitForARoutineRunningOnAnotherHost) {
    auto* a = MakeHost("A");
    auto* b = MakeHost("B");
    int steps = 0, ends = 0;
    auto counter = a->StartRoutine(Counter(&steps, &ends));
    bool done = false;
    b->StartRoutine(WaitFor(counter, &done));
    FrameDriver::Steps(3);
    EXPECT_FALSE(done);
    a->StopRoutine(counter);
    FrameDriver::Step();
    EXPECT_TRUE(done);
    bool atOnce = false;
    // An empty handle names no running routine, so the await does not suspend and the routine
    // finishes inside the start.
    b->StartRoutine(WaitFor(RoutineHandle{}, &atOnce));
    EXPECT_TRUE(atOnce);
}

namespace {
// Takes a pointer to the handle because the handle does not exist until StartRoutine has returned,
// which is after the first step. It is first read at step 3, when the test has already stored it.
Routine StopsItself(RoutineHost* host, RoutineHandle* self, int* steps, int* ends) {
    Guard g(ends);
    for (;;) {
        ++*steps;
        // The extra increment below moves the count to 4, so this condition cannot hold a second
        // time.
        if (*steps == 3) {
            host->StopRoutine(*self);
            ++*steps;  // the step goes on to its next wait
        }
        engine::NextFrame next;
        co_await next;
    }
}
}  // namespace

TEST_F(Routines, StopByHandleNameOrStartedRoutine) {
    auto* host = MakeHost();
    int steps = 0, ends = 0;
    auto h = host->StartRoutine(Counter(&steps, &ends));
    FrameDriver::Steps(2);
    host->StopRoutine(h);
    EXPECT_EQ(ends, 1);  // stopped from outside a step: torn down at once
    FrameDriver::Steps(2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(host->IsRunning(h));
    host->StopRoutine(h);  // again: nothing

    steps = ends = 0;
    RoutineHandle self;
    self = host->StartRoutine(StopsItself(host, &self, &steps, &ends));
    FrameDriver::Steps(5);
    // The start and two frames bring the count to 3 and the rest of that step makes it 4. The
    // remaining three frames add nothing, because the frame is torn down once the step reaches its
    // wait.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(ends, 1);

    steps = ends = 0;
    // Two routines share one name, and stopping by that name must end both while "other" keeps
    // running.
    host->StartRoutine(Counter(&steps, &ends), "blink");
    host->StartRoutine(Counter(&steps, &ends), "blink");
    int otherSteps = 0;
    host->StartRoutine(Counter(&otherSteps, &ends), "other");
    host->StopRoutine(std::string_view("blink"));
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(host->RunningCount(), 1u);

    Routine started = Counter(&steps, &ends);
    // Taken before the move, since started gives up the coroutine afterwards. The raw handle still
    // identifies the same frame once the host owns it.
    auto raw = started.GetHandle();
    host->StartRoutine(std::move(started));
    host->StopRoutine(raw);
    EXPECT_EQ(ends, 3);
    host->StopAllRoutines();
    EXPECT_EQ(ends, 4);
    EXPECT_EQ(host->RunningCount(), 0u);
}

namespace {
// Does its work in one step with no wait, so both the stop request and the increment of *ran are
// done before the nested StartRoutine returns.
Routine StopsOther(RoutineHost* host, Routine::Handle other, int* ran) {
    host->StopRoutine(other);
    ++*ran;
    co_return;
}
// Its first step starts a routine whose first step stops this one.
Routine StartsItsOwnStopper(RoutineHost* host, Routine::Handle* self, int* steps, int* ends) {
    Guard g(ends);
    int ran = 0;
    // Reads *self during the first step, so the test must have stored the handle before starting
    // this routine.
    host->StartRoutine(StopsOther(host, *self, &ran));
    *steps += ran;  // this frame is still running here
    ++*steps;
    engine::NextFrame next;
    co_await next;
    ++*steps;
}
}  // namespace

// The count of 2 is one from the nested stopper's ran and one from the increment after it. The
// increment behind the wait must not happen, neither in the start nor in the frame driven
// afterwards.
TEST_F(Routines, StopAskedForFromANestedStartWaitsForTheStepToReturn) {
    auto* host = MakeHost();
    int steps = 0, ends = 0;
    Routine::Handle self;
    Routine r = StartsItsOwnStopper(host, &self, &steps, &ends);
    // Possible because a routine's body does not begin until StartRoutine runs it.
    self = r.GetHandle();
    EXPECT_FALSE(host->StartRoutine(std::move(r)));  // stopped during its first step
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(ends, 1);
    FrameDriver::Step();
    EXPECT_EQ(steps, 2);
}

// Separates the three ways a host can go quiet: disabling the component leaves its routines
// running, while deactivating its object, or a parent of it, and destroying it both end them.
TEST_F(Routines, EndWithTheirHostOrItsDeactivationButNotWithDisabling) {
    int steps = 0, ends = 0;
    auto* host = MakeHost();
    host->StartRoutine(Counter(&steps, &ends));
    host->SetEnabled(false);
    FrameDriver::Steps(2);
    EXPECT_EQ(steps, 3);  // a disabled host still runs its routines
    host->SetEnabled(true);

    host->GetObject().SetActive(false);
    EXPECT_EQ(ends, 1);
    // Reactivating does not bring the ended routine back, so the count stays at 3 over the next
    // frames.
    host->GetObject().SetActive(true);
    FrameDriver::Steps(2);
    EXPECT_EQ(steps, 3);

    lmtest::LogCapture logs;
    host->GetObject().SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Counter(&steps, &ends)));
    EXPECT_EQ(steps, 3);  // refused: not even the first step
    EXPECT_EQ(logs.Count({"inactive"}), 1);
    host->GetObject().SetActive(true);

    // Under a parent that goes inactive.
    auto* parent = Object::Create("Parent");
    auto* nested = Object::Create("Nested", parent)->AddComponent<RoutineHost>();
    steps = ends = 0;
    nested->StartRoutine(Counter(&steps, &ends));
    // The nested object's own active flag is not touched here; losing its active parent is enough
    // to end the routine.
    parent->SetActive(false);
    EXPECT_EQ(ends, 1);

    steps = ends = 0;
    host->StartRoutine(Counter(&steps, &ends));
    // The destroy is deferred: the object is only marked here and goes away during the next step,
    // so the single count comes from the start.
    Object::Destroy(&host->GetObject());
    FrameDriver::Step();
    EXPECT_EQ(steps, 1);  // marked this frame: no further step
    EXPECT_EQ(ends, 1);
    FrameDriver::Step();
    EXPECT_EQ(steps, 1);
}

namespace {
enum class How { Deferred, Immediate };
// The host pointer is not used again after the kill. With the immediate destroy it already dangles
// while the rest of this step runs, whereas the locals in the coroutine frame must still be valid.
Routine DestroysItsHost(RoutineHost* host, How how, int killAtStep, int* steps, int* ends) {
    Guard g(ends);
    for (;;) {
        ++*steps;
        if (*steps == killAtStep) {
            if (how == How::Deferred)
                Object::Destroy(&host->GetObject());
            else
                Object::DestroyImmediate(&host->GetObject());
            ++*steps;  // still inside the step: its frame must stay
        }
        engine::NextFrame next;
        co_await next;
    }
}
// Waits one frame first, so the kill happens in the frame's routine pass and not inside
// StartRoutine. It then returns without another wait, which is the moment an awaiting parent would
// normally go on.
Routine KillAndReturn(RoutineHost* host, How how, int* ends) {
    Guard g(ends);
    engine::NextFrame next;
    co_await next;
    if (how == How::Deferred)
        Object::Destroy(&host->GetObject());
    else
        Object::DestroyImmediate(&host->GetObject());
}
// The child ends in the step that kills the host: the parent must not go on.
Routine NestedKiller(RoutineHost* host, How how, int* ends, bool* parentWentOn) {
    co_await KillAndReturn(host, how, ends);
    *parentWentOn = true;
}
}  // namespace

TEST_F(Routines, RoutineDestroyingItsOwnHost) {
    for (How how : {How::Deferred, How::Immediate}) {
        for (int killAt : {1, 3}) {  // inside StartRoutine, or inside a frame's routine pass
            SCOPED_TRACE(::testing::Message() << (how == How::Deferred ? "Destroy" : "DestroyImmediate")
                                              << " at step " << killAt);
            auto* host = MakeHost();
            // A weak reference, because the object is gone by the time of the check and a plain
            // pointer could not be asked.
            engine::Weak<Object> obj(&host->GetObject());
            int steps = 0, ends = 0;
            host->StartRoutine(DestroysItsHost(host, how, killAt, &steps, &ends));
            FrameDriver::Steps(4);
            // The step that kills adds one more count before its wait: killAt 1 gives 2 and killAt
            // 3 gives 4. Any higher number would mean the routine was resumed after its host had
            // gone.
            EXPECT_EQ(steps, killAt + 1);
            EXPECT_EQ(ends, 1);
            EXPECT_FALSE(obj.Alive());
        }
        auto* host = MakeHost();
        int ends = 0;
        bool parentWentOn = false;
        host->StartRoutine(NestedKiller(host, how, &ends, &parentWentOn));
        FrameDriver::Steps(3);
        EXPECT_EQ(ends, 1);
        // A deferred destroy lets the step run to its next wait; an immediate one ends it.
        EXPECT_EQ(parentWentOn, how == How::Deferred);
    }
}

namespace {
// Throws after the given number of waits: 0 fails inside StartRoutine, 2 fails in the second
// driven frame.
Routine Fails(int afterSteps) {
    for (int i = 0;; ++i) {
        if (i == afterSteps) throw std::runtime_error("routine broke");
        engine::NextFrame next;
        co_await next;
    }
}
// The exception comes from the predicate, which is tested from the next frame on, so the start
// succeeds and the failure appears during a step. The guard shows that the suspended frame is
// still torn down.
Routine PredicateFails(int* ends) {
    Guard g(ends);
    engine::WaitUntil w{[]() -> bool { throw std::runtime_error("predicate broke"); }};
    co_await w;
}
}  // namespace

// The healthy counter shares the host with the three failing routines and must reach 5, one from
// the start and four from the frames. The two Fails routines account for the two "routine broke"
// entries, and only the counter is left running.
TEST_F(Routines, FailuresAreLoggedWithTheHostAndTheOthersGoOn) {
    lmtest::LogCapture logs;
    auto* host = MakeHost("Busy");
    int steps = 0, ends = 0;
    host->StartRoutine(Counter(&steps, &ends));
    EXPECT_FALSE(host->StartRoutine(Fails(0)));  // fails in its first step
    host->StartRoutine(Fails(2));
    int predEnds = 0;
    host->StartRoutine(PredicateFails(&predEnds));
    FrameDriver::Steps(4);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(predEnds, 1);
    EXPECT_EQ(logs.Count({"[Routine]", "RoutineHost", "'Busy'", "routine broke"}), 2);
    EXPECT_EQ(logs.Count({"[Routine]", "predicate broke"}), 1);
    EXPECT_EQ(host->RunningCount(), 1u);
    // The one still running ends with its host, while the counts it writes to live.
    Object::DestroyImmediate(&host->GetObject());
    EXPECT_EQ(ends, 1);
}
