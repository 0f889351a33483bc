// The frame timer: periodic accumulators, keyed wall-clock alarms and keyed
// delays, driven frame by frame with a fixed wall clock.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "runtime/MainTimer.h"
#include "support/TestEnv.h"

using lm::DateTime;
using lm::MainTimer;

namespace {
using namespace std::chrono_literals;

// Drives the timer frame by frame and compares what fired, and in which frame, with an expected
// log. RunScript fixes the clock, resets the timer, lets the script's setup subscribe callbacks
// through a Recorder, then runs one engine frame for each scripted Frame. Alarms compare against
// the wall clock while delays count down frame time, which is why a Frame carries both a dt and a
// clock advance. The later tests work without scripts and cover periodic events, pausing, failing
// callbacks and the creation of the timer object.
struct Recorder {
    int frame = -1;  // -1: before the first scripted frame
    std::vector<std::string> log;
    // The callback reads frame when it fires, not when it is made. It holds a pointer to this
    // recorder, which must therefore outlive the subscription.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(std::to_string(frame) + ":" + what); };
    }
};

// An empty {} in a script means an ordinary frame: 0.1 s of frame time with the wall clock
// standing still.
struct Frame {
    float dt = 0.1f;
    double clockAdvance = 0.0;  // wall-clock seconds added before the frame
};

// One case. An expected entry such as "1:b" means that b fired during the second frame, since
// frames count from 0.
struct Script {
    const char* name;
    std::function<void(Recorder&, DateTime now)> setup;
    std::vector<Frame> frames;
    std::vector<std::string> expected;
};

// Pins the wall clock so that only Clock::Advance moves it, which makes alarm times exact.
void StartClock() { engine::Clock::SetFixed(engine::Clock::TimePoint{std::chrono::seconds{1'741'608'000}}); }

// Alarms go with the timer object; delays are process-wide and go by key.
void FreshTimer() {
    if (auto* obj = engine::SceneManager::FindObject("MainTimer")) engine::Object::DestroyImmediate(obj);
    // Delays outlive the timer object, so every delay key used in a script has to be listed here;
    // a missing one could leak into the next script.
    for (const char* key : {"d", "zero", "neg", "scaled", "real", "k0", "k1", "k2", "k9", "r1"}) {
        // Scaled and real-time delays have separate removal calls, so each key is cleared from
        // both.
        MainTimer::RemoveWaiter(key);
        MainTimer::RemoveRealtimeWaiter(key);
    }
    MainTimer::Exists();
}

void RunScript(const Script& s) {
    StartClock();
    FreshTimer();
    engine::Time::SetTimeScale(1.0f);
    Recorder rec;
    // The clock is fixed by now, so the setup's "now" is the very instant that later advances are
    // counted from.
    s.setup(rec, DateTime::Now());
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
        // Set before the frame runs, because the callbacks log this number.
        rec.frame = static_cast<int>(i);
        // The clock moves first, so an alarm that this advance makes due can fire within the same
        // frame.
        if (s.frames[i].clockAdvance != 0.0) engine::Clock::Advance(s.frames[i].clockAdvance);
        engine::App::RunFrame(s.frames[i].dt);
    }
    EXPECT_EQ(rec.log, s.expected) << s.name;
    engine::Time::SetTimeScale(1.0f);
    // Leftover callbacks, such as an alarm far in the future, still point at the local recorder,
    // so they are dropped while it exists.
    FreshTimer();
}
}  // namespace

TEST(MainTimer, AlarmScripts) {
    const std::vector<Script> scripts{
        {"two due alarms next to each other fire on consecutive frames",
         [](Recorder& r, DateTime now) {
             // Both are due once the clock moves 2 s. The result fits a walk by index: removing a
             // moves b into the slot just visited, and the walk steps past it until the next
             // frame.
             MainTimer::Subscribe("a", r.Note("a"), now.AddSeconds(1));
             MainTimer::Subscribe("b", r.Note("b"), now.AddSeconds(1));
         },
         {{0.1f, 2.0}, {}, {}},
         {"0:a", "1:b"}},
        {"an alarm at exactly now waits until the clock has passed it",
         [](Recorder& r, DateTime now) { MainTimer::Subscribe("a", r.Note("a"), now); },
         {{}, {0.1f, 0.001}},
         {"1:a"}},
        {"Subscribe with a pending key replaces the alarm and moves it to the end",
         [](Recorder& r, DateTime now) {
             MainTimer::Subscribe("a", r.Note("a-old"), now.AddSeconds(1));
             MainTimer::Subscribe("b", r.Note("b"), now.AddSeconds(1));
             // The order is now b, a-new, so b fires first and a-new is stepped over until frame
             // 1; a-old is gone.
             MainTimer::Subscribe("a", r.Note("a-new"), now.AddSeconds(1));
         },
         {{0.1f, 5.0}, {}, {}},
         {"0:b", "1:a-new"}},
        {"SubscribeNew with a pending key keeps the old alarm",
         [](Recorder& r, DateTime now) {
             MainTimer::Subscribe("a", r.Note("a-old"), now.AddSeconds(1));
             // SubscribeNew reports false and changes nothing for a pending key, whereas Subscribe
             // would replace the alarm.
             EXPECT_FALSE(MainTimer::SubscribeNew("a", r.Note("a-new"), now.AddSeconds(1)));
             // Due at 3 s: the clock stands at 2 s in frame 0 and at 4 s in frame 1, so c fires in
             // frame 1.
             EXPECT_TRUE(MainTimer::SubscribeNew("c", r.Note("c"), now.AddSeconds(3)));
         },
         {{0.1f, 2.0}, {0.1f, 2.0}},
         {"0:a-old", "1:c"}},
        {"a callback that re-subscribes its key in the past fires again in the same walk",
         [](Recorder& r, DateTime now) {
             // Held by shared_ptr so that copies of the callback count together.
             auto again = std::make_shared<int>(0);
             MainTimer::Subscribe("a", [&r, again, now] {
                 r.log.push_back(std::to_string(r.frame) + ":a" + std::to_string(*again));
                 // The count is 0 only on the first call, so the key is subscribed again just
                 // once, with a callback that logs a1.
                 if ((*again)++ == 0) MainTimer::Subscribe("a", [&r] { r.Note("a1")(); }, now.AddSeconds(-5));
             }, now.AddSeconds(-1));
             // Not due in this script; it is there to hold a place. Once a is removed, "later"
             // takes index 0 and the new a lands at index 1, which the walk has still to visit.
             MainTimer::Subscribe("later", r.Note("later"), now.AddSeconds(100));
         },
         {{}, {}},
         {"0:a0", "0:a1"}},
        {"with nothing behind it, the re-subscribed alarm waits for the next frame",
         [](Recorder& r, DateTime now) {
             auto again = std::make_shared<int>(0);
             MainTimer::Subscribe("a", [&r, again, now] {
                 r.log.push_back(std::to_string(r.frame) + ":a" + std::to_string(*again));
                 // Here the list is empty after the removal, so the new alarm takes index 0, which
                 // the walk has already passed.
                 if ((*again)++ == 0) MainTimer::Subscribe("a", [&r] { r.Note("a1")(); }, now.AddSeconds(-5));
             }, now.AddSeconds(-1));
         },
         {{}, {}},
         {"0:a0", "1:a1"}},
        {"an empty callback is removed without a call",
         [](Recorder& r, DateTime now) {
             // Calling an empty std::function would throw. Its removal still costs b its turn in
             // frame 0, so b fires in frame 1.
             MainTimer::Subscribe("a", {}, now.AddSeconds(-1));
             MainTimer::Subscribe("b", r.Note("b"), now.AddSeconds(-1));
         },
         {{}, {}, {}},
         {"1:b"}},
    };
    for (const auto& s : scripts) RunScript(s);
}

// Delays count down by frame time. In the first script 0.5 loses 0.2 a frame: 0.3, 0.1, then -0.1,
// so it fires in frame 2.
TEST(MainTimer, DelayScripts) {
    const std::vector<Script> scripts{
        {"a scaled delay fires on the frame that takes it to zero or below",
         [](Recorder& r, DateTime) { MainTimer::WaitAndCall("d", 0.5f, r.Note("d")); },
         {{0.2f}, {0.2f}, {0.2f}, {0.2f}},
         {"2:d"}},
        {"WaitAndCall with a pending key restarts it with the new seconds and callback",
         [](Recorder& r, DateTime) {
             MainTimer::WaitAndCall("d", 0.1f, r.Note("d-old"));
             // 0.35 falls to 0.15 and then to -0.05, firing in frame 1. The old 0.1 would have run
             // out in frame 0.
             MainTimer::WaitAndCall("d", 0.35f, r.Note("d-new"));
         },
         {{0.2f}, {0.2f}, {0.2f}},
         {"1:d-new"}},
        {"a delay of zero or less fires in the next pass",
         [](Recorder& r, DateTime) {
             MainTimer::WaitAndCall("zero", 0.0f, r.Note("zero"));
             // In one frame the scaled delays are served before the real-time ones, hence zero
             // ahead of neg in the log.
             MainTimer::WaitRealtimeAndCall("neg", -1.0f, r.Note("neg"));
         },
         {{0.0f}},
         {"0:zero", "0:neg"}},
        {"time scale 0 stops scaled delays, real-time ones go on",
         [](Recorder& r, DateTime) {
             // The scaled delay gets no time at all, while the real one goes from 0.15 to 0.05 to
             // -0.05 and fires in frame 1. RunScript restores the scale afterwards.
             engine::Time::SetTimeScale(0.0f);
             MainTimer::WaitAndCall("scaled", 0.15f, r.Note("scaled"));
             MainTimer::WaitRealtimeAndCall("real", 0.15f, r.Note("real"));
         },
         {{0.1f}, {0.1f}, {0.1f}, {0.1f}},
         {"1:real"}},
        {"a delay replaced by a callback is counted this frame when it stands later",
         [](Recorder& r, DateTime) {
             // k2 keeps its place behind k1, so the pass still reaches it with the new value: 0.05
             // - 0.1 is below zero, and it fires in frame 0.
             MainTimer::WaitAndCall("k1", 0.01f, [&r] { MainTimer::WaitAndCall("k2", 0.05f, r.Note("k2-new")); });
             MainTimer::WaitAndCall("k2", 10.0f, r.Note("k2-old"));
         },
         {{0.1f}, {0.1f}},
         {"0:k2-new"}},
        {"a delay replaced by a callback waits a frame when it stands earlier",
         [](Recorder& r, DateTime) {
             MainTimer::WaitAndCall("k0", 10.0f, r.Note("k0-old"));
             // k0 was already counted when k1 fires, so its new 0.05 is first reduced in frame 1.
             MainTimer::WaitAndCall("k1", 0.01f, [&r] { MainTimer::WaitAndCall("k0", 0.05f, r.Note("k0-new")); });
         },
         {{0.1f}, {0.1f}},
         {"1:k0-new"}},
        {"a delay added by a callback waits for the next frame",
         [](Recorder& r, DateTime) {
             // k9 was not pending when the pass began, so this pass leaves it out, though 0.05 s
             // would have run out at once.
             MainTimer::WaitAndCall("k1", 0.01f, [&r] { MainTimer::WaitAndCall("k9", 0.05f, r.Note("k9")); });
         },
         {{0.1f}, {0.1f}},
         {"1:k9"}},
        {"a delay removed by a callback during the pass is skipped",
         [](Recorder& r, DateTime) {
             // Both delays run out in the same frame, but k1 comes first and takes k2 away before
             // its turn.
             MainTimer::WaitAndCall("k1", 0.01f, [] { MainTimer::RemoveWaiter("k2"); });
             MainTimer::WaitAndCall("k2", 0.01f, r.Note("k2"));
             MainTimer::WaitRealtimeAndCall("r1", 0.01f, r.Note("r1"));
             // Removed before a frame has run, so this covers plain cancelling of a real-time
             // delay.
             MainTimer::RemoveRealtimeWaiter("r1");
         },
         {{0.1f}, {0.1f}},
         {}},
    };
    for (const auto& s : scripts) RunScript(s);
}

TEST(MainTimer, PeriodicEventsOverLongFramesAndTimeScaleZero) {
    StartClock();
    int second = 0, realSecond = 0, quarter = 0, realQuarter = 0, ticks = 0;
    MainTimer::EverySecondTime.Add([&] { ++second; });
    MainTimer::EveryRealtimeSecondTime.Add([&] { ++realSecond; });
    MainTimer::EveryQuoterSecondTime.Add([&] { ++quarter; });
    MainTimer::EveryRealtimeQuoterSecondTime.Add([&] { ++realQuarter; });
    MainTimer::OnTick.Add([&] { ++ticks; });

    // The real second and both quarters fire on the first frame with time;
    // the scaled second only after one scaled second.
    engine::App::RunFrame(0.6f);
    // The counts fit countdowns that refill at zero. The scaled second goes from 1 to 0.4 and
    // doesn't fire; the real second starts at 0, drops to -0.6 and refills to 0.4; a quarter needs
    // three refills to get from -0.6 to 0.15.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(realSecond, 1);
    EXPECT_EQ(quarter, 3);
    EXPECT_EQ(realQuarter, 3);

    // A frame of 2.6 s after a real accumulator of 0.4 fires three times.
    engine::App::RunFrame(2.6f);
    // 0.4 - 2.6 = -2.2, and three refills bring it to 0.8. A long frame makes up every missed
    // period instead of firing once.
    EXPECT_EQ(second, 3);
    EXPECT_EQ(realSecond, 4);
    // 0.15 - 2.6 = -2.45, which takes ten refills of 0.25, and 3 + 10 = 13.
    EXPECT_EQ(quarter, 13);
    EXPECT_EQ(realQuarter, 13);
    // OnTick fires once for each frame, however long the frame was.
    EXPECT_EQ(ticks, 2);

    // The real accumulator was left at about 0.8: 0.7 s more does not cross it.
    engine::App::RunFrame(0.7f);
    EXPECT_EQ(realSecond, 4);
    engine::App::RunFrame(0.2f);
    // The 0.1 left after the previous frame falls to -0.1, so the event fires once.
    EXPECT_EQ(realSecond, 5);

    engine::Time::SetTimeScale(0.0f);
    const int scaledSecond = second, scaledQuarter = quarter, real = realQuarter;
    lmtest::RunFrames(30, 0.1f);
    EXPECT_EQ(second, scaledSecond);
    EXPECT_EQ(quarter, scaledQuarter);
    // 30 frames of 0.1 s make 3 s of real time, which is twelve quarters.
    EXPECT_EQ(realQuarter, real + 12);
    // Four frames before and thirty now: ticks go on at time scale 0.
    EXPECT_EQ(ticks, 34);
    // The scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST(MainTimer, AlarmsThatFellDueInTheBackgroundFireAfterResume) {
    StartClock();
    std::vector<std::string> fired;
    const DateTime now = DateTime::Now();
    MainTimer::Subscribe("expire_rewarded", [&] { fired.push_back("rewarded"); }, now.AddSeconds(10));
    MainTimer::Subscribe("expire_inter", [&] { fired.push_back("inter"); }, now.AddSeconds(20));
    MainTimer::Subscribe("ads_off", [&] { fired.push_back("ads_off"); }, now.AddHours(1));
    // A delay follows frame time, not the wall clock.
    MainTimer::WaitAndCall("inter_start", 2.0f, [&] { fired.push_back("delay"); });

    engine::App::SetPaused(true);
    engine::App::RunFrame(0.016f);
    engine::Clock::Advance(600.0);  // ten minutes away, no frames
    engine::App::SetPaused(false);
    engine::App::RunFrame(0.016f);
    // Both alarms are overdue after 600 s, but removing the first makes the walk step over the
    // second, which waits for the next frame.
    EXPECT_EQ(fired, std::vector<std::string>{"rewarded"});
    engine::App::RunFrame(0.016f);
    EXPECT_EQ(fired, (std::vector<std::string>{"rewarded", "inter"}));
    lmtest::RunFrames(10, 0.016f);
    // The one-hour alarm isn't due after ten minutes, and the 2 s delay has seen only about 0.2 s
    // of frame time, so nothing is added.
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_TRUE(MainTimer::ExistSubscription("ads_off"));
    EXPECT_FALSE(MainTimer::ExistSubscription("expire_inter"));
}

TEST(MainTimer, FailingCallbackEndsTheStepAndTheRestRunsNextFrame) {
    StartClock();
    std::vector<std::string> fired;
    const DateTime now = DateTime::Now();
    // Subscribed first, so it throws before the walk gets to "late", although both are already
    // due.
    MainTimer::Subscribe("boom", [] { throw std::runtime_error("broken alarm"); }, now.AddSeconds(-1));
    MainTimer::Subscribe("late", [&] { fired.push_back("late"); }, now.AddSeconds(-1));
    MainTimer::WaitAndCall("d", 0.15f, [&] { fired.push_back("d"); });
    // Throws an int, which a handler for std::exception alone would let through.
    MainTimer::WaitRealtimeAndCall("thrower", 0.0f, [] { throw 42; });

    EXPECT_NO_THROW(engine::App::RunFrame(0.1f));
    // The failing alarm was removed first and is not repeated; the step
    // stopped there, so the delays were not counted in this frame.
    EXPECT_FALSE(MainTimer::ExistSubscription("boom"));
    EXPECT_TRUE(fired.empty());
    EXPECT_NO_THROW(engine::App::RunFrame(0.1f));  // a non-standard exception stays inside too
    // The second frame runs "late", takes d from 0.15 to 0.05 and then meets the thrower.
    EXPECT_EQ(fired, std::vector<std::string>{"late"});
    engine::App::RunFrame(0.1f);
    // d goes from 0.05 to -0.05. It would have fired a frame earlier if the first frame had
    // counted it.
    EXPECT_EQ(fired, (std::vector<std::string>{"late", "d"}));
}

TEST(MainTimer, CreationRules) {
    // Before the timer exists: lookups and removals answer false and create nothing.
    EXPECT_FALSE(MainTimer::ExistSubscription("x"));
    EXPECT_FALSE(MainTimer::Unsubscribe("x"));
    MainTimer::RemoveWaiter("x");
    const auto id = MainTimer::EverySecondTime.Add([] {});
    auto* obj = engine::SceneManager::FindObject("MainTimer");
    ASSERT_NE(obj, nullptr) << "adding a handler creates the timer";
    EXPECT_TRUE(obj->GetScene()->IsPersistent());
    // The id returned by Add is what takes the handler off again.
    MainTimer::EverySecondTime.Remove(id);

    MainTimer::Subscribe("a", [] {}, DateTime::Now().AddDays(1));
    MainTimer::Subscribe("a", [] {}, DateTime::Now().AddDays(2));
    // The second Subscribe replaced the first, so a single removal leaves nothing under the key.
    EXPECT_TRUE(MainTimer::Unsubscribe("a"));
    EXPECT_FALSE(MainTimer::ExistSubscription("a"));

    // A destroyed timer loses its alarms; the next creating call makes a new one.
    MainTimer::Subscribe("lost", [] {}, DateTime::Now().AddDays(1));
    // obj dangles from here on, so the checks below look the timer up by name.
    engine::Object::DestroyImmediate(obj);
    EXPECT_EQ(engine::SceneManager::FindObject("MainTimer"), nullptr);
    MainTimer::Exists();
    EXPECT_NE(engine::SceneManager::FindObject("MainTimer"), nullptr);
    // The new timer starts with an empty alarm list; nothing carries over from the destroyed one.
    EXPECT_FALSE(MainTimer::ExistSubscription("lost"));
}
