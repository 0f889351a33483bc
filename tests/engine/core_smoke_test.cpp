// Frame loop basics: callback order, deferred destruction and routines.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "support/TestEnv.h"

namespace {
// Records callbacks, routine steps and queued actions as they happen, then compares the whole
// sequence with the expected one. Probe writes its tag and the callback's name to this shared log,
// which the lifecycle test clears before use; the other tests keep local lists. RunFrames moves
// the loop on between the checks.
std::vector<std::string> g_log;

struct Probe : engine::Component {
    std::string tag;
    explicit Probe(std::string t) : tag(std::move(t)) {}
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

// Each number marks a stretch between waits: 1 is written inside StartRoutine, 2 in the next
// frame, and 3 once half a second has passed after that.
engine::Routine Steps(std::vector<int>* out) {
    out->push_back(1);
    co_await engine::NextFrame{};
    out->push_back(2);
    co_await engine::WaitForSeconds{0.5f};
    out->push_back(3);
}
}  // namespace

TEST(CoreSmoke, LifecycleOrder) {
    g_log.clear();
    auto* obj = engine::Object::Create("A");
    obj->AddComponent<Probe>("p");
    lmtest::RunFrames(1);
    // Switching off and on again between frames calls OnDisable and OnEnable at once, but neither
    // Awake nor Start a second time.
    obj->SetActive(false);
    obj->SetActive(true);
    // Destruction is deferred, so the weak reference still finds the object until the next frame
    // ends.
    engine::Object::Destroy(obj);
    EXPECT_TRUE(engine::Weak<engine::Object>(obj).Alive());
    lmtest::RunFrames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate",
                                               "p.OnDisable", "p.OnEnable",
                                               // marked for destruction: no more Update, gone at frame end
                                               "p.OnDisable", "p.OnDestroy"}));
}

TEST(CoreSmoke, RoutineFirstStepRunsInsideStart) {
    auto* host = engine::Object::Create("Host")->AddComponent<engine::RoutineHost>();
    std::vector<int> out;
    auto h = host->StartRoutine(Steps(&out));
    EXPECT_EQ(out, std::vector<int>{1});
    lmtest::RunFrames(1);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    // 29 frames of 1/60 s make 0.483 s, just short of the wait.
    lmtest::RunFrames(29, 1.0f / 60.0f);
    EXPECT_EQ(out.size(), 2u);
    // The 30th frame lands on 0.5 s, where float rounding could decide; the 31st brings 0.517 s,
    // clearly past it.
    lmtest::RunFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(host->IsRunning(h));
}

TEST(CoreSmoke, QueuedActionsPostedDuringDrainRunInSameDrain) {
    std::vector<int> order;
    engine::MainThreadQueue::Post([&] {
        order.push_back(1);
        // Posted while the outer action is running, so the queue must keep draining until it is
        // empty and not stop at the count it began with.
        engine::MainThreadQueue::Post([&] { order.push_back(2); });
    });
    lmtest::RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
