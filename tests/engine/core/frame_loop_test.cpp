// The frame loop: phase order, the main-thread queue, pause and focus
// delivery, frame time and the wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string_view>
#include <stdexcept>

#include "engine/core/App.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/UpdateRest.h"
#include "engine/routine/Routine.h"
#include "engine/task/Task.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using engine::App;
using engine::FramePhase;
using engine::MainThreadQueue;
using engine::Object;
using lmtest::FrameDriver;
using Log = std::vector<std::string>;

namespace {
// Pins down what one frame does and in which order, by letting components, hooks, routines and
// queued actions each append a word to this shared log. A test sets up its objects, empties the
// log with Take, steps the frame driver and compares the words written since. Further tests cover
// updates that rest, the question of when the loop next has work, and the frame time and wall
// clock under driven time. Hooks, scene, time and clock are global, so what a test changes there
// carries over to the next unless it is put back.
Log g_log;

// Writes one word for each callback, so the log shows where in the frame it ran.
struct Phases : engine::Component {
    void Start() override { g_log.push_back("Start"); }
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
    void OnDestroy() override { g_log.push_back("OnDestroy"); }
};

// Logs the reports it receives and, for a pause or resume, also posts an action from inside the
// handler, which shows in which frame such an action runs.
struct Listener : engine::Component {
    std::string tag;
    explicit Listener(std::string t) : tag(std::move(t)) {}
    void OnApplicationPause(bool paused) override {
        g_log.push_back(tag + (paused ? ".pause" : ".resume"));
        // The action captures a copy of the tag and not the component, so it can still run if the
        // component is gone by then.
        MainThreadQueue::Post([t = tag, paused] { g_log.push_back(t + ".posted-" + (paused ? "pause" : "resume")); });
    }
    void OnApplicationFocus(bool focused) override { g_log.push_back(tag + (focused ? ".focus" : ".blur")); }
};

// Logs once each time it is resumed and runs without end, so a host with this routine has work in
// every frame. The text is taken by value because it must live on in the coroutine between frames;
// a reference could outlast its string.
engine::Routine Note(std::string what) {
    for (;;) {
        g_log.push_back(what);
        engine::NextFrame next;
        co_await next;
    }
}

// Logs from the continuation of a delay of 1 ms, short enough to fall due in the very next step.
engine::Task<> AfterDelay() {
    engine::Task<> wait = engine::Delay(std::chrono::milliseconds(1));
    co_await wait;
    g_log.push_back("task");
}

// Returns the log and leaves it empty in one go, so each comparison sees only what was written
// since the previous call.
Log Take() { return std::exchange(g_log, {}); }

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override {
        // The hooks are registered with App and not with the scene; if they stayed, they would go
        // on writing into the logs of later tests.
        for (auto id : _hooks) App::RemoveHook(id);
        engine::SceneManager::Reset();
    }
    void Hook(FramePhase phase, std::string name) {
        // Keeps the id for TearDown and copies the name, which the hook needs long after this call
        // has returned.
        _hooks.push_back(App::AddHook(phase, [name] { g_log.push_back(name); }));
    }
    std::vector<App::HookId> _hooks;
};
}  // namespace

TEST_F(FrameLoop, PhasesRunInOrder) {
    Hook(FramePhase::Input, "Input");
    Hook(FramePhase::Tweens, "Tweens");
    Hook(FramePhase::PostLateUpdate, "PostLateUpdate");
    Hook(FramePhase::Draw, "Draw");
    auto* obj = Object::Create("O");
    obj->AddComponent<Phases>();
    auto* host = obj->AddComponent<engine::RoutineHost>();
    host->StartRoutine(Note("Routine"));
    AfterDelay();
    MainThreadQueue::Post([] { g_log.push_back("Queue"); });
    // Drops whatever the setup wrote, so that the log below is that of a single frame.
    Take();

    FrameDriver::Step();
    // The delay fell due before the drain; its continuation queued behind the action.
    EXPECT_EQ(Take(), (Log{"Input", "Queue", "task", "Start", "Update", "Routine", "Tweens", "LateUpdate",
                           "PostLateUpdate", "Draw"}));
    // Destroy takes effect late in the next frame, after PostLateUpdate and before Draw. The
    // object's updates and its routine are already left out of that frame.
    Object::Destroy(obj);
    FrameDriver::Step();
    EXPECT_EQ(Take(), (Log{"Input", "Tweens", "PostLateUpdate", "OnDestroy", "Draw"}));
}

TEST_F(FrameLoop, QueueRunsInOrderIsolatesFailuresAndTakesPostsMadeWhileItRuns) {
    lmtest::LogCapture logs;
    Log order;
    // Posts from within a drain go to the back of the queue, so "3" runs after "2" but still in
    // the same frame.
    MainThreadQueue::Post([&] {
        order.push_back("1");
        MainThreadQueue::Post([&] { order.push_back("3"); });
    });
    // The exception must stay with its own action: it is logged once, and "2" behind it still
    // runs.
    MainThreadQueue::Post([] { throw std::runtime_error("action broke"); });
    MainThreadQueue::Post([&] { order.push_back("2"); });
    FrameDriver::Step();
    EXPECT_EQ(order, (Log{"1", "2", "3"}));
    EXPECT_EQ(logs.Count({"[MainThreadQueue]", "action broke"}), 1);

    // Clear from inside an action drops the rest of that drain.
    order.clear();
    MainThreadQueue::Post([&] {
        order.push_back("a");
        MainThreadQueue::Clear();
    });
    MainThreadQueue::Post([&] { order.push_back("b"); });
    // Drain returns how many actions it ran. The second one was cleared before its turn, so it is
    // neither run nor counted.
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    EXPECT_EQ(order, Log{"a"});
    EXPECT_TRUE(MainThreadQueue::Empty());
}

TEST_F(FrameLoop, PauseAndFocusArriveAfterTheDrainAndWhatTheyPostRunsNextFrame) {
    Object::Create("L")->AddComponent<Listener>("l");
    // Starts the listener, so the log below holds nothing but the reports.
    FrameDriver::Step();

    MainThreadQueue::Post([] { g_log.push_back("queued"); });
    // Both calls only note the report; the handlers are called from the next frame, once the queue
    // has been drained.
    FrameDriver::Pause();
    FrameDriver::Focus(false);
    EXPECT_EQ(Take(), Log{});  // nothing until the next frame
    FrameDriver::Step();
    EXPECT_EQ(Take(), (Log{"queued", "l.pause", "l.blur"}));
    FrameDriver::Step();
    // The handler posted after that frame's drain was over, so its action had to wait for this
    // one.
    EXPECT_EQ(Take(), Log{"l.posted-pause"});

    // Equal reports are no change; changes keep the order they were reported in.
    FrameDriver::Pause();
    FrameDriver::Focus(true);
    FrameDriver::Resume();
    FrameDriver::Focus(false);
    FrameDriver::Focus(true);
    FrameDriver::Step();
    EXPECT_EQ(Take(), (Log{"l.focus", "l.resume", "l.blur", "l.focus"}));
    EXPECT_FALSE(App::IsPaused());
    EXPECT_TRUE(App::IsFocused());
    FrameDriver::Step();
    // Only one pause change was delivered, and focus handlers post nothing, so a single posted
    // action is left.
    EXPECT_EQ(Take(), Log{"l.posted-resume"});
}

TEST_F(FrameLoop, FailingPauseHandlerDoesNotStopTheOthers) {
    struct Bad : engine::Component {
        // Throws an int and not a std::exception, so the guard around the handlers has to catch
        // anything at all.
        void OnApplicationPause(bool) override { throw 1; }
    };
    lmtest::LogCapture logs;
    // Created first, so its failure comes before the listener's turn.
    Object::Create("B")->AddComponent<Bad>();
    Object::Create("L")->AddComponent<Listener>("l");
    FrameDriver::Background(120.0);
    EXPECT_EQ(Take(), Log{"l.pause"});
    // Background has delivered the pause in a frame of its own; the resume is still waiting and
    // arrives with this step, after the action posted during the pause.
    FrameDriver::Step();
    EXPECT_EQ(Take(), (Log{"l.posted-pause", "l.resume"}));
    // One failure for the pause and one for the resume: a component that failed is still called
    // the next time.
    EXPECT_EQ(logs.Count({"Bad", "OnApplicationPause"}), 2);
}

// A component whose Update may rest; another one, earlier or later in the
// walk, wakes it or puts it to rest from its own Update.
struct Rester : engine::Component {
    std::string tag;
    explicit Rester(std::string t) : tag(std::move(t)) {}
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
};
// Changes the target's rest from inside the walk over the updates. The change is made once, in the
// frame after act is set, so later frames show its lasting effect.
struct Waker : engine::Component {
    Rester* target = nullptr;
    bool rest = false;
    bool act = false;
    void Update() override {
        g_log.push_back("waker");
        if (act) engine::UpdateRest::Set(*target, rest);
        act = false;
    }
};

TEST_F(FrameLoop, ARestingUpdateIsLeftOutAndComesBackWithinTheSameFrame) {
    struct Case {
        const char* name;
        bool wakerFirst;
        Log wake;  // the frame in which the waker wakes the rester
        Log rest;  // the frame in which it puts it to rest again
    };
    // A frame visits each component once. Woken by an earlier waker, the rester still gets its
    // turn in that frame; woken by a later one, its place has passed and it has to wait. Putting
    // it to rest works the same way: a later waker comes too late to stop the Update that has
    // already run.
    const Case cases[] = {
        {"waker earlier in the walk", true, {"waker", "r.Update", "r.LateUpdate"}, {"waker", "r.LateUpdate"}},
        {"waker later in the walk", false, {"waker", "r.LateUpdate"}, {"r.Update", "waker", "r.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* a = Object::Create("A");
        Object* b = Object::Create("B");
        // A is created before B and is walked first, so the choice of object decides who comes
        // earlier.
        auto* waker = (c.wakerFirst ? a : b)->AddComponent<Waker>();
        auto* rester = (c.wakerFirst ? b : a)->AddComponent<Rester>("r");
        waker->target = rester;
        FrameDriver::Step();
        EXPECT_EQ(Take(), (c.wakerFirst ? Log{"waker", "r.Update", "r.LateUpdate"}
                                        : Log{"r.Update", "waker", "r.LateUpdate"}));

        // Set between frames, so here the order of the two does not matter yet.
        engine::UpdateRest::Set(*rester, true);
        FrameDriver::Steps(2);
        EXPECT_EQ(Take(), (Log{"waker", "r.LateUpdate", "waker", "r.LateUpdate"})) << "only Update rests";

        waker->act = true;
        FrameDriver::Step();
        EXPECT_EQ(Take(), c.wake);
        // One frame later both orders show the rester awake as usual.
        FrameDriver::Step();
        EXPECT_EQ(Take(), (c.wakerFirst ? Log{"waker", "r.Update", "r.LateUpdate"}
                                        : Log{"r.Update", "waker", "r.LateUpdate"}));

        waker->act = true;
        waker->rest = true;
        FrameDriver::Step();
        EXPECT_EQ(Take(), c.rest);

        // A new walk (the hierarchy changed) keeps it resting.
        Object::Create("C");
        FrameDriver::Step();
        EXPECT_EQ(Take(), (Log{"waker", "r.LateUpdate"}));
        // Clears both objects away, so the next case has the walk to itself.
        engine::SceneManager::Reset();
        Take();
    }
}

TEST_F(FrameLoop, RestingComponentsStayRestingWhileManyOthersComeAndGo) {
    std::vector<Rester*> kept;
    // Six rounds of 40, half of them kept: 120 resting components remain while 120 others are
    // destroyed along the way, so the records of who rests are added to and removed from again and
    // again.
    for (int round = 0; round < 6; ++round) {
        std::vector<Object*> passing;
        for (int i = 0; i < 40; ++i) {
            Object* o = Object::Create("R");
            auto* r = o->AddComponent<Rester>(i % 2 ? "kept" : "gone");
            engine::UpdateRest::Set(*r, true);
            if (i % 2)
                kept.push_back(r);
            else
                passing.push_back(o);
        }
        for (Object* o : passing) Object::Destroy(o);
        // The destruction happens in this step, so the next round can get the memory just freed.
        FrameDriver::Step();
    }
    Take();
    FrameDriver::Step();
    const Log log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "kept.Update"), 0);
    // Rest applies to Update alone; all 120 must still get their LateUpdate.
    EXPECT_EQ(std::count(log.begin(), log.end(), "kept.LateUpdate"), static_cast<long>(kept.size()));
    // Components made where freed ones lived do not inherit their rest.
    for (int i = 0; i < 40; ++i) Object::Create("N")->AddComponent<Rester>("new");
    FrameDriver::Step();
    const Log fresh = Take();
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), "new.Update"), 40);
    // Adding the 40 awake components must not have woken the old ones.
    for (Rester* r : kept) EXPECT_TRUE(engine::UpdateRest::IsResting(*r));
}

// What the loop may leave out: NextWork is "now" while anything has work this
// frame, the first due time of what waits, or never.
TEST_F(FrameLoop, NextWorkSaysWhenTheFramesNextHaveAnythingToRun) {
    // NextWork reports work due in this very frame as the negative of kNever, a mark and not a
    // time.
    constexpr double kNow = -App::kNever;
    // Each of these three types overrides a single callback, so a case shows which callback keeps
    // the loop busy: a Start only until it has run, an Update while it is awake, a LateUpdate in
    // every frame.
    struct Starter : engine::Component {
        void Start() override {}
    };
    struct Updater : engine::Component {
        void Update() override {}
    };
    struct Late : engine::Component {
        void LateUpdate() override {}
    };
    using Hooks = std::vector<App::HookId>;
    struct Case {
        const char* name;
        std::function<void(double start, Hooks&)> make;  // after a settled frame
        bool settle;                                     // one frame of no time between make and the ask
        double due;                                      // after `start`; or kNow, kNever
    };
    // The due times are relative to the start of the case. Some cases are asked before a frame
    // because that frame would use up the very work they are about, such as a queued action or a
    // pending Start.
    const Case cases[] = {
        {"nothing", [](double, Hooks&) {}, false, App::kNever},
        {"a component yet to start", [](double, Hooks&) { Object::Create("S")->AddComponent<Starter>(); }, false,
         kNow},
        {"a started component without Update", [](double, Hooks&) { Object::Create("S")->AddComponent<Starter>(); },
         true, App::kNever},
        {"an awake Update", [](double, Hooks&) { Object::Create("U")->AddComponent<Updater>(); }, true, kNow},
        {"a resting Update",
         [](double, Hooks&) { engine::UpdateRest::Set(*Object::Create("U")->AddComponent<Updater>(), true); }, true,
         App::kNever},
        {"an Update resting until later",
         [](double start, Hooks&) {
             // Until takes a point in real time, not a length, so the start is added; the loop
             // takes it off again before comparing.
             engine::UpdateRest::Until(*Object::Create("U")->AddComponent<Updater>(), start + 2.5);
         },
         true, 2.5},
        {"a LateUpdate", [](double, Hooks&) { Object::Create("L")->AddComponent<Late>(); }, true, kNow},
        {"a routine",
         [](double, Hooks&) { Object::Create("H")->AddComponent<engine::RoutineHost>()->StartRoutine(Note("r")); },
         true, kNow},
        {"a routine on an inactive object",
         [](double, Hooks&) {
             Object* o = Object::Create("H");
             o->AddComponent<engine::RoutineHost>()->StartRoutine(Note("r"));
             // The routine cannot go on while its object is inactive, so it does not count as
             // work.
             o->SetActive(false);
         },
         true, App::kNever},
        {"a task delay", [](double, Hooks&) { engine::Delay(std::chrono::milliseconds(1500)); }, false, 1.5},
        {"a delayed destruction", [](double, Hooks&) { Object::Destroy(Object::Create("D"), 4.0f); }, true, 4.0},
        {"a queued action", [](double, Hooks&) { MainThreadQueue::Post([] {}); }, false, kNow},
        {"a pause to deliver", [](double, Hooks&) { App::SetPaused(true); }, false, kNow},
        {"a hook without a due time", [](double, Hooks& h) { h.push_back(App::AddHook(FramePhase::Input, [] {})); },
         false, kNow},
        {"a hook due later",
         [](double start, Hooks& h) {
             // Two hooks with a due time each: one at 7 s and one that has nothing to do. The
             // earliest decides, so the second must not hide the first.
             h.push_back(App::AddHook(FramePhase::Draw, [] {}, [start] { return start + 7.0; }));
             h.push_back(App::AddHook(FramePhase::Tweens, [] {}, [] { return App::kNever; }));
         },
         false, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDriver::Step();
        // Anything left over from the previous case would be reported here and spoil the result,
        // so the test stops at once.
        ASSERT_EQ(App::NextWork(), App::kNever) << "settled before the case";
        const double start = engine::Time::realtimeSinceStartup();
        Hooks hooks;
        c.make(start, hooks);
        // Runs the pending Start calls without letting time pass, so due times still count from
        // the start.
        if (c.settle) FrameDriver::Step(0.0f);
        const double due = App::NextWork();
        // The two marks are compared exactly; taking the start off, as for a real time, would
        // change them.
        if (c.due == kNow || c.due == App::kNever)
            EXPECT_EQ(due, c.due);
        else
            EXPECT_NEAR(due - start, c.due, 1e-6);
        for (auto id : hooks) App::RemoveHook(id);
        // Takes back the pause of one case; for the others it is no change.
        App::SetPaused(false);
        engine::SceneManager::Reset();
        // Eight seconds in steps of half a second outlast the longest wait that can be left, the
        // destruction after 4 s.
        FrameDriver::RunFor(8.0, 0.5f);  // delays and destructions fall due
        Take();
    }
}

TEST_F(FrameLoop, AnUpdateRestingUntilATimeComesBackOnTheFirstFrameAtOrAfterIt) {
    auto* r = Object::Create("R")->AddComponent<Rester>("r");
    // Lets the component start and update once, so the rest begins from a settled state.
    FrameDriver::Step();
    const double start = engine::Time::realtimeSinceStartup();
    engine::UpdateRest::Until(*r, start + 0.25);
    Take();
    FrameDriver::Steps(2, 0.1f);  // 0.1, 0.2
    EXPECT_EQ(Take(), (Log{"r.LateUpdate", "r.LateUpdate"}));
    // 0.1 + 0.1 + 0.05 reaches 0.25, and the Update runs in that same frame.
    FrameDriver::Step(0.05f);  // 0.25
    EXPECT_EQ(Take(), (Log{"r.Update", "r.LateUpdate"}));
    // The wait is over and not just interrupted: the component stays awake from now on.
    EXPECT_FALSE(engine::UpdateRest::IsResting(*r));
    // Woken sooner by hand, then resting for good: the earlier time is gone.
    engine::UpdateRest::Until(*r, engine::Time::realtimeSinceStartup() + 0.1);
    engine::UpdateRest::Set(*r, false);
    engine::UpdateRest::Set(*r, true);
    // Three steps of 0.1 go well past the earlier time of 0.1, so a wake-up left behind would show
    // as an Update here.
    FrameDriver::Steps(3, 0.1f);
    EXPECT_EQ(Take(), (Log{"r.LateUpdate", "r.LateUpdate", "r.LateUpdate"}));
}

TEST(Time, SkippedFramesCountAndTheirTimePassesButTheFrameTimeStays) {
    engine::Time::Reset();
    engine::Time::BeginFrame(0.02f);
    const double real = engine::Time::realtimeSinceStartup();
    engine::Time::SetTimeScale(0.5f);
    // Counts 30 frames of 0.02 s in one call, on top of the one real frame.
    engine::Time::SkipFrames(30, 0.02f);
    EXPECT_EQ(engine::Time::frameCount(), 31);
    // 0.02 for the real frame and 30 x 0.02 = 0.6 for the skipped ones.
    EXPECT_NEAR(engine::Time::unscaledTime(), 0.62, 1e-6);
    // The first frame ran at full scale, the skipped 0.6 at half: 0.02 + 0.3.
    EXPECT_NEAR(engine::Time::time(), 0.02 + 0.3, 1e-6);
    // The delta remains that of a single frame; a jump to 0.6 would make movement leap.
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.02f);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - real, 0.6, 1e-6) << "driven real time goes on too";
    // Zero or a negative number of frames changes nothing; in particular the count does not go
    // backwards.
    engine::Time::SkipFrames(0, 0.02f);
    engine::Time::SkipFrames(-3, 0.02f);
    EXPECT_EQ(engine::Time::frameCount(), 31);
    engine::Time::Reset();
}

TEST(Time, ScaledAndUnscaledFrameTime) {
    engine::Time::Reset();
    EXPECT_TRUE(engine::Time::Driven());  // kept by Reset
    engine::Time::SetTimeScale(0.5f);
    FrameDriver::Step(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
    engine::Time::SetTimeScale(0.0f);
    FrameDriver::Step(0.1f);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    // Still 0.05 from the first step: at scale 0 the second one adds to the unscaled time only.
    EXPECT_NEAR(engine::Time::time(), 0.05, 1e-6);
    EXPECT_NEAR(engine::Time::unscaledTime(), 0.2, 1e-6);
    EXPECT_EQ(engine::Time::frameCount(), 2);
    const double real = engine::Time::realtimeSinceStartup();
    // Real time moves on without a frame, as it does while an app is in the background.
    FrameDriver::AdvanceRealtime(5.0);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - real, 5.0, 1e-9);
    EXPECT_NEAR(engine::Time::unscaledTime(), 0.2, 1e-6);  // frame time does not see it
    FrameDriver::Step(-1.0f);
    // A negative step counts as a frame of no time, so time cannot run backwards.
    EXPECT_EQ(engine::Time::unscaledDeltaTime(), 0.0f);
    engine::Time::SetTimeScale(-3.0f);
    // A negative scale is held at 0 for the same reason.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The scale is global; left at 0 it would stop scaled time in later tests.
    engine::Time::SetTimeScale(1.0f);
}

TEST(Clock, FixedAdvancedAndLocalTimeFromTheZone) {
    using namespace std::chrono;
    // A full rule instead of a zone name, so no zone database is needed. The sign is reversed in
    // this notation: -1 means one hour ahead of UTC. Summer time runs from the last Sunday in
    // March to the last Sunday in October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // Makes the C library read the variable again.
    tzset();
    const auto winter = sys_days{year{2024} / January / 15} + hours(12);
    const auto summer = sys_days{year{2024} / July / 15} + hours(12);
    EXPECT_EQ(engine::Clock::UtcOffsetSeconds(winter), 3600);
    EXPECT_EQ(engine::Clock::UtcOffsetSeconds(summer), 7200);
    // The offset of the instant itself: the change of 31 March 2024 at 01:00 UTC.
    const auto change = sys_days{year{2024} / March / 31} + hours(1);
    // One second before the change the winter offset still holds, and from the instant itself the
    // summer one does. An offset taken for the whole day would fail one of the two.
    EXPECT_EQ(engine::Clock::UtcOffsetSeconds(change - seconds(1)), 3600);
    EXPECT_EQ(engine::Clock::UtcOffsetSeconds(change), 7200);

    // From here the clock stands still and moves only when told to.
    FrameDriver::SetClock(winter);
    EXPECT_EQ(engine::Clock::UtcNow(), winter);
    EXPECT_EQ(engine::Clock::LocalNow(), winter + hours(1));
    FrameDriver::AdvanceClock(90.5);
    EXPECT_EQ(engine::Clock::UtcNow(), winter + milliseconds(90500));
    FrameDriver::Steps(10);
    EXPECT_EQ(engine::Clock::UtcNow(), winter + milliseconds(90500));  // frames do not move it
    engine::Clock::UseSystem();
    EXPECT_FALSE(engine::Clock::IsFixed());
    // The two readings are taken one after the other, so they are compared with a few seconds of
    // room.
    EXPECT_LT(abs(duration_cast<seconds>(engine::Clock::UtcNow() - system_clock::now()).count()), 5);
}
