// Script frames and the file jobs in flight: each frame of a script starts
// once the worker pool's and the file worker's jobs have posted their results,
// so a slow load is there at a fixed frame; a job that hangs holds a run back
// once, at the bound, not for ever. Labelled "thread": also runs under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "app/ScriptDriver.h"
#include "data/provider/FileWorker.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/ScenePath.h"
#include "engine/core/Time.h"
#include "engine/task/JobsInFlight.h"
#include "engine/task/WorkerPool.h"

using engine::Object;
using engine::SceneManager;
using namespace std::chrono_literals;

namespace {
// A load that takes a good while next to a frame run back to back.
constexpr auto kSlowLoad = 150ms;

void Show(const char* name) {
    if (Object* o = engine::ScenePath::Find(std::string("//") + name)) o->SetActive(true);
}

Object* Hidden(const char* name, Object* parent) {
    Object* o = Object::Create(name, parent);
    o->SetActive(false);
    return o;
}

// At its start: a slow pool job whose result starts a second one, and a slow
// job on the file worker that posts its own result.
class SlowLoads : public engine::Component {
public:
    void Start() override {
        engine::WorkerPool::Enqueue([] { std::this_thread::sleep_for(kSlowLoad); },
                                    [] {
                                        Show("First");
                                        engine::WorkerPool::Enqueue([] { std::this_thread::sleep_for(kSlowLoad); },
                                                                    [] { Show("Second"); });
                                    });
        lm::detail::FileWorker::Post([] {
            std::this_thread::sleep_for(kSlowLoad);
            engine::MainThreadQueue::Post([] { Show("Saved"); });
        });
    }
};

class ScriptSettle : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("Loads", [](engine::Scene&) {
            Object* root = Object::Create("Loads");
            Hidden("First", root);
            Hidden("Second", root);
            Hidden("Saved", root);
            Hidden("Stuck", root);
            root->AddComponent<SlowLoads>();
        });
        SceneManager::Load("Loads");
    }
    void TearDown() override {
        engine::JobsInFlight::WaitIdle(60s);
        engine::WorkerPool::Shutdown();
        engine::MainThreadQueue::Clear();
        SceneManager::Reset();
    }

    static int RunScript(const std::string& text) {
        app::ScriptDriver driver(nullptr);
        std::string error;
        EXPECT_TRUE(driver.Parse(text, error)) << error;
        return driver.Run();
    }
};
}  // namespace

TEST_F(ScriptSettle, ASlowLoadsResultIsThereAtTheFrameAfterItStarted) {
    // The first frame starts the loads; the next one gets what they posted,
    // and the load started from there is there one frame later.
    EXPECT_EQ(RunScript("expect-inactive //First\n"
                        "expect-inactive //Saved\n"
                        "frames 1\n"
                        "expect-active //First\n"
                        "expect-active //Saved\n"
                        "expect-inactive //Second\n"
                        "frames 1\n"
                        "expect-active //Second\n"),
              0);
}

TEST_F(ScriptSettle, AJobThatHangsHoldsTheRunBackOnlyUpToTheBound) {
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    engine::WorkerPool::Enqueue([open] { open.wait(); }, [] { Show("Stuck"); });
    const auto before = engine::Time::frameCount();
    // The first frame waits out its bound; later ones still wait for the
    // other loads, and the run ends.
    EXPECT_EQ(RunScript("expect-inactive //First\n"
                        "frames 1\n"
                        "expect-active //First\n"
                        "expect-active //Saved\n"
                        "expect-inactive //Second\n"
                        "frames 1\n"
                        "expect-active //Second\n"
                        "frames 1\n"
                        "expect-inactive //Stuck\n"),
              0);
    EXPECT_EQ(engine::Time::frameCount() - before, 4);
    EXPECT_EQ(engine::JobsInFlight::Count(), 1);
    gate.set_value();
}
