// Pause, resume and focus relays: pause at once inside the engine's
// notification, resume and focus through the action queue on the next frame.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "runtime/ApplicationPauseExecute.h"
#include "support/TestEnv.h"

using lm::ApplicationPauseExecute;

namespace {
std::vector<std::string> g_log;

void Note(const std::string& what) { g_log.push_back(std::to_string(engine::Time::frameCount()) + ":" + what); }
std::string At(std::int64_t frame, const std::string& what) { return std::to_string(frame) + ":" + what; }
}  // namespace

TEST(ApplicationPauseExecute, PauseAtOnceResumeAndFocusOnTheNextFrame) {
    ApplicationPauseExecute::OnApplicationPauseEvent.Add([] { Note("pause"); });
    ApplicationPauseExecute::OnApplicationUnpauseEvent.Add([] { Note("unpause"); });
    ApplicationPauseExecute::OnApplicationFocusEvent.Add([](bool focus) { Note(focus ? "focus" : "blur"); });
    ASSERT_NE(engine::SceneManager::FindObject("ApplicationPauseExecute"), nullptr);
    lmtest::RunFrames(1);

    const auto f = engine::Time::frameCount();
    engine::App::SetFocused(false);
    engine::App::SetPaused(true);
    lmtest::RunFrames(1);  // f+1: both delivered; pause raised inside, focus posted
    engine::App::SetPaused(false);
    lmtest::RunFrames(1);  // f+2: the focus action runs; resume delivered and posted
    engine::App::SetFocused(true);
    lmtest::RunFrames(2);  // f+3: unpause runs, focus posted; f+4: focus runs
    EXPECT_EQ(g_log, (std::vector<std::string>{At(f + 1, "pause"), At(f + 2, "blur"), At(f + 3, "unpause"),
                                               At(f + 4, "focus")}));
}

TEST(ApplicationPauseExecute, FocusLostAndRegainedInTheForegroundArriveInOrder) {
    ApplicationPauseExecute::OnApplicationFocusEvent.Add([](bool focus) { Note(focus ? "focus" : "blur"); });
    lmtest::RunFrames(1);
    const auto f = engine::Time::frameCount();
    engine::App::SetFocused(false);
    engine::App::SetFocused(true);
    lmtest::RunFrames(1);
    EXPECT_TRUE(g_log.empty());
    lmtest::RunFrames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{At(f + 2, "blur"), At(f + 2, "focus")}));
}

TEST(ApplicationPauseExecute, RemovingBeforeAnySubscriberCreatesNothing) {
    EXPECT_FALSE(ApplicationPauseExecute::OnApplicationPauseEvent.Remove(1));
    EXPECT_FALSE(ApplicationPauseExecute::OnApplicationFocusEvent.Remove(1));
    EXPECT_EQ(engine::SceneManager::FindObject("ApplicationPauseExecute"), nullptr);
    // Changes before the listener exists are not relayed.
    engine::App::SetPaused(true);
    engine::App::SetPaused(false);
    lmtest::RunFrames(1);
    ApplicationPauseExecute::OnApplicationUnpauseEvent.Add([] { Note("unpause"); });
    lmtest::RunFrames(2);
    EXPECT_TRUE(g_log.empty());
}

TEST(ApplicationPauseExecute, AFailingSubscriberEndsThatRelayOnly) {
    ApplicationPauseExecute::OnApplicationUnpauseEvent.Add([] { throw std::runtime_error("subscriber broke"); });
    ApplicationPauseExecute::OnApplicationUnpauseEvent.Add([] { Note("second"); });
    lmtest::RunFrames(1);
    engine::App::SetPaused(true);
    engine::App::SetPaused(false);
    EXPECT_NO_THROW(lmtest::RunFrames(2));
    EXPECT_TRUE(g_log.empty());
    // The next relay goes out again.
    ApplicationPauseExecute::OnApplicationFocusEvent.Add([](bool) { Note("focus"); });
    engine::App::SetFocused(false);  // a change: the same state is not reported again
    lmtest::RunFrames(2);
    EXPECT_EQ(g_log.size(), 1u);
}
