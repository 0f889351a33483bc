// The permission's answer from the platform's own thread: the bridge changes
// its ready flag and raises OnPermission on the main thread only.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "NotificationsTestSupport.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/FrameDriver.h"

using lm::NotificationsManager;

namespace {

// Has no members of its own. The separate name keeps the threaded cases in their own suite.
class BridgeThreads : public lmtest::NotificationsTest {};

// Gives the answer on a second thread and checks that nothing is visible until the main thread
// runs a frame. Then the event, the ready flag and the channel all follow.
TEST_F(BridgeThreads, AnswersFromAnotherThreadLandOnTheMainThread) {
    struct Case {
        const char* name;
        void (engine::native::FakePushPlugin::*answer)();
        bool granted;
    } cases[] = {{"granted", &engine::native::FakePushPlugin::Grant, true},
                 {"denied", &engine::native::FakePushPlugin::Deny, false}};
    for (const auto& c : cases) {
        NotificationsManager::ResetInstance();
        engine::PlayerPrefs::DeleteAll();
        plugin->ClearCalls();
        activity->sdkInt = 33;
        auto& bridge = NotificationsManager::Instance();
        std::vector<bool> answers;
        std::vector<bool> onMain;
        // Captures the two vectors by reference. The connection is declared after them, so it is
        // destroyed first and no handler can outlive them.
        auto listening = bridge.OnPermission.Connect([&](bool granted) {
            answers.push_back(granted);
            onMain.push_back(engine::MainThreadQueue::IsMainThread());
        });
        bridge.Initialize("lettermaze");
        // Makes sure that a request really went out, otherwise the answer below would reply to
        // nothing.
        ASSERT_TRUE(NotificationsManager::IsPermissionAsked()) << c.name;

        std::thread platform([&] { ((*plugin).*c.answer)(); });
        // Once joined, the answer has been given in full, so the empty checks below are not a race
        // against the thread.
        platform.join();
        EXPECT_TRUE(answers.empty()) << c.name;
        EXPECT_FALSE(bridge.IsInited()) << c.name;

        // Runs the queued answer on this thread, which is what onMain records.
        lmtest::FrameDriver::Step();
        EXPECT_EQ(answers, std::vector<bool>{c.granted}) << c.name;
        EXPECT_EQ(onMain, std::vector<bool>{true}) << c.name;
        EXPECT_EQ(bridge.IsInited(), c.granted) << c.name;
        EXPECT_EQ(plugin->CallsNamed("CreateChanel").size(), c.granted ? 1u : 0u) << c.name;
    }
}

}  // namespace
