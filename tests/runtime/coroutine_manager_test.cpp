// The process-wide routine host: creation on first use, the first step inside
// the start call, the three ways to stop, failures and the host's death.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "runtime/CoroutineManager.h"
#include "support/TestEnv.h"

using lm::CoroutineManager;

namespace {
// Never ends by itself: it adds its tag once at the start and once for each frame that resumes it.
// It writes through a plain pointer, so the vector has to outlive its last step.
engine::Routine Counter(std::vector<int>* out, int tag) {
    for (;;) {
        out->push_back(tag);
        co_await engine::NextFrame{};
    }
}

// The first step succeeds inside the start call; the exception comes when the next frame resumes
// it, so it meets the frame loop and not the caller that started it.
engine::Routine FailsOnSecondStep(std::vector<int>* out) {
    out->push_back(-1);
    co_await engine::NextFrame{};
    throw std::runtime_error("routine broke");
}

// With no co_await in the body, co_return is what makes this a coroutine. It ends within its first
// step.
engine::Routine Once(std::vector<int>* out) {
    out->push_back(7);
    co_return;
}
}  // namespace

TEST(CoroutineManager, FirstStartCreatesTheHostAndRunsTheFirstStepInside) {
    ASSERT_EQ(engine::SceneManager::FindObject("CoroutineManager"), nullptr);
    std::vector<int> out;
    auto handle = CoroutineManager::StartCoroutineStatic(Counter(&out, 1));
    // No frame has run yet, so this entry comes from the start call itself. The two frames below
    // add one each, three in all.
    EXPECT_EQ(out, std::vector<int>{1});
    auto* obj = engine::SceneManager::FindObject("CoroutineManager");
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->GetScene()->IsPersistent());
    EXPECT_TRUE(CoroutineManager::Instance()->IsRunning(handle));
    lmtest::RunFrames(2);
    EXPECT_EQ(out, (std::vector<int>{1, 1, 1}));

    // A routine that ends in its first step gives an empty handle.
    EXPECT_FALSE(CoroutineManager::StartCoroutineStatic(Once(&out)));
    EXPECT_EQ(out.back(), 7);
}

TEST(CoroutineManager, StopsByHandleByRoutineObjectAndByName) {
    std::vector<int> out;
    auto byHandle = CoroutineManager::StartCoroutineStatic(Counter(&out, 1));
    engine::Routine routine = Counter(&out, 2);
    // The handle has to be taken before the move, because afterwards the routine belongs to the
    // manager. It stops the routine just as the handle returned by a start does.
    auto started = routine.GetHandle();
    CoroutineManager::StartCoroutineStatic(std::move(routine));
    // Two routines may share a name, and a single stop by that name ends both.
    CoroutineManager::StartCoroutineStatic("Blink", Counter(&out, 3));
    CoroutineManager::StartCoroutineStatic("Blink", Counter(&out, 4));
    CoroutineManager::StartCoroutineStatic("Other", Counter(&out, 5));
    // Drops the five entries of the first steps, so what follows was written by frames alone.
    out.clear();

    CoroutineManager::StopCoroutineStatic(byHandle);
    CoroutineManager::StopCoroutineStatic(started);
    CoroutineManager::StopCoroutineStatic(std::string("Blink"));
    lmtest::RunFrames(1);
    EXPECT_EQ(out, std::vector<int>{5});

    // Stopping what already ended, or was never started, changes nothing.
    CoroutineManager::StopCoroutineStatic(byHandle);
    CoroutineManager::StopCoroutineStatic(engine::RoutineHandle{});
    CoroutineManager::StopCoroutineStatic(std::string("Missing"));
    lmtest::RunFrames(1);
    EXPECT_EQ(out, (std::vector<int>{5, 5}));
}

TEST(CoroutineManager, AFailingRoutineEndsAndTheOthersGoOn) {
    std::vector<int> out;
    auto failing = CoroutineManager::StartCoroutineStatic(FailsOnSecondStep(&out));
    CoroutineManager::StartCoroutineStatic(Counter(&out, 1));
    // Removes -1 and the first 1. The counter then adds one entry in each of two frames, including
    // the one in which the other routine throws.
    out.clear();
    EXPECT_NO_THROW(lmtest::RunFrames(2));
    EXPECT_EQ(out, (std::vector<int>{1, 1}));
    EXPECT_FALSE(CoroutineManager::Instance()->IsRunning(failing));
}

TEST(CoroutineManager, ADestroyedHostEndsItsRoutinesAndTheNextStartMakesANewOne) {
    std::vector<int> out;
    CoroutineManager::StartCoroutineStatic(Counter(&out, 1));
    engine::Object::Destroy(engine::SceneManager::FindObject("CoroutineManager"));
    lmtest::RunFrames(1);  // the object goes at the end of this frame
    // The counter may still take a step in the frame that removes its host, so the list is emptied
    // only after that frame.
    out.clear();
    lmtest::RunFrames(2);
    EXPECT_TRUE(out.empty());

    // A start after the host's death must not use the old object again: it makes a new host and
    // runs the first step at once, as the very first start did.
    CoroutineManager::StartCoroutineStatic(Counter(&out, 2));
    EXPECT_EQ(out, std::vector<int>{2});
    EXPECT_TRUE(engine::Weak<engine::Component>(CoroutineManager::Instance()).Alive());
    lmtest::RunFrames(1);
    EXPECT_EQ(out, (std::vector<int>{2, 2}));
}
