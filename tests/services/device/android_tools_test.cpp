// The activity handles read once and kept, the UI-thread call, and the
// desktop activity stand-in they run on.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/App.h"
#include "engine/native/AndroidActivity.h"
#include "engine/native/fake/FakeAndroidActivity.h"
#include "services/device/AndroidNativeHelper.h"
#include "services/device/AndroidTools.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using engine::native::ActivityHandle;
using engine::native::WindowHandle;
using lm::AndroidTools;
using lm::Tools::AndroidNativeHelper;

namespace {
// The handles are kept in static state, so TearDown resets both classes after removing the fake.
// Without that, a handle read in one test would still be answered in the next. The fake starts out
// with activity 7 and window 9.
struct AndroidToolsTest : ::testing::Test {
    std::shared_ptr<engine::native::FakeAndroidActivity> bridge =
        std::make_shared<engine::native::FakeAndroidActivity>();
    void SetUp() override { engine::native::SetAndroidActivity(bridge); }
    void TearDown() override {
        engine::native::SetAndroidActivity(nullptr);
        AndroidTools::ResetState();
        AndroidNativeHelper::ResetState();
    }
};
}  // namespace

TEST_F(AndroidToolsTest, EachHandleIsReadOnceAndKept) {
    EXPECT_EQ(AndroidTools::Activity(), ActivityHandle{7});
    EXPECT_EQ(AndroidNativeHelper::Activity(), ActivityHandle{7});
    EXPECT_EQ(AndroidNativeHelper::Window(), WindowHandle{9});
    bridge->activity = ActivityHandle{8};
    bridge->window = WindowHandle{10};
    // Zero is set before the first read so that it becomes the kept value. A cache that took 0 for
    // "not read yet" would ask again and answer 34 in the loop.
    bridge->sdkInt = 0;
    EXPECT_EQ(AndroidNativeHelper::AndroidSDKInt(), 0);
    bridge->sdkInt = 34;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AndroidTools::Activity(), ActivityHandle{7});
        EXPECT_EQ(AndroidNativeHelper::Activity(), ActivityHandle{7});
        EXPECT_EQ(AndroidNativeHelper::Window(), WindowHandle{9});
        EXPECT_EQ(AndroidNativeHelper::AndroidSDKInt(), 0);  // 0 is a level read, not "unread"
    }
    // The two classes do not share their kept activity, hence two reads. The window needs no
    // third, since it uses the activity its class already holds.
    EXPECT_EQ(bridge->activityReads, 2);  // one for each class
    EXPECT_EQ(bridge->windowReads, 1);
    EXPECT_EQ(bridge->sdkReads, 1);
}

TEST_F(AndroidToolsTest, ANullActivityIsAskedForAgainAndHasNoWindow) {
    bridge->activity = ActivityHandle{};
    EXPECT_FALSE(AndroidTools::Activity());
    EXPECT_FALSE(AndroidNativeHelper::Window());
    // Without an activity there is nothing to ask a window of, so the bridge must not be called
    // for one.
    EXPECT_EQ(bridge->windowReads, 0);
    bridge->activity = ActivityHandle{5};
    EXPECT_EQ(AndroidTools::Activity(), ActivityHandle{5});
    EXPECT_EQ(AndroidNativeHelper::Window(), WindowHandle{9});
    // A null handle is not kept. Each class reads once while the activity is null and once more
    // after it is set to 5, which makes four.
    EXPECT_EQ(bridge->activityReads, 4);
}

TEST_F(AndroidToolsTest, ActionsGoToTheActivitysRunOnUiThread) {
    int ran = 0;
    AndroidNativeHelper::RunOnAndroidUiThread([&ran] { ++ran; });
    ASSERT_EQ(bridge->calls.size(), 1u);
    EXPECT_EQ(bridge->calls[0].first, "runOnUiThread");
    // The fake only records the action, so nothing has run until the test calls it itself.
    EXPECT_EQ(ran, 0);
    bridge->calls[0].second();
    EXPECT_EQ(ran, 1);

    // Without an activity the action is dropped, with a log line.
    AndroidNativeHelper::ResetState();
    // Takes effect only because of the reset just before. Otherwise the helper would go on using
    // the kept handle 7 and the action would be passed on.
    bridge->activity = ActivityHandle{};
    lmtest::LogCapture log;
    AndroidNativeHelper::RunOnAndroidUiThread([&ran] { ++ran; });
    EXPECT_EQ(bridge->calls.size(), 1u);
    EXPECT_EQ(log.Count({"[AndroidNativeHelper]", "no activity"}), 1);
}

TEST(DesktopAndroidActivity, OneActivityLevelZeroAndUiActionsOnTheNextFrame) {
    engine::native::SetAndroidActivity(nullptr);
    EXPECT_TRUE(AndroidTools::Activity());
    EXPECT_EQ(AndroidTools::Activity(), AndroidNativeHelper::Activity());
    EXPECT_TRUE(AndroidNativeHelper::Window());
    EXPECT_EQ(AndroidNativeHelper::AndroidSDKInt(), 0);

    int ran = 0;
    AndroidNativeHelper::RunOnAndroidUiThread([&ran] { ++ran; });
    // Makes the order visible: adding first gives (0 + 1) * 10 = 10, while the reverse would give
    // 0 * 10 + 1 = 1.
    AndroidNativeHelper::RunOnAndroidUiThread([&ran] { ran *= 10; });
    EXPECT_EQ(ran, 0);
    engine::App::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(ran, 10);  // in order

    engine::native::DesktopAndroidActivity desktop;
    // Each of the three calls has just one thing wrong: an unknown method, a null activity for a
    // known method, and a null activity for the window.
    EXPECT_THROW(desktop.CallWithRunnable(desktop.CurrentActivity(), "finish", [] {}), std::invalid_argument);
    EXPECT_THROW(desktop.CallWithRunnable(ActivityHandle{}, "runOnUiThread", [] {}), std::invalid_argument);
    EXPECT_THROW(desktop.GetWindow(ActivityHandle{}), std::invalid_argument);
}
