// The notification bridge on a recording plugin: the permission branch, the
// calls dropped before the channel exists, and the arguments of each call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NotificationsTestSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/notifications/Notification.h"
#include "support/FrameDriver.h"

using lm::NotificationsManager;
using Names = std::vector<std::string>;

namespace {

// Shared fixture for the bridge tests. The bridge keeps its asked flag in PlayerPrefs, so state
// outlives an instance, and each test starts from an empty store.
class Bridge : public lmtest::NotificationsTest {
protected:
    void SetUp() override {
        NotificationsTest::SetUp();
        // A flag left by an earlier test would send a level 33 case straight to the channel, and
        // no permission would be requested.
        engine::PlayerPrefs::DeleteAll();
    }
    // Filled by the handler that Listen connects, one entry per OnPermission event, in order of
    // arrival.
    std::vector<bool> answers;
    // Connects to the instance that exists at the time of the call, so call it after
    // ResetInstance. The handler captures the fixture, and the returned connection has to be held
    // for as long as answers are expected.
    engine::Connection Listen() {
        return NotificationsManager::Instance().OnPermission.Connect([this](bool granted) { answers.push_back(granted); });
    }
};

// A one-time notification due in about a minute and a half. Tests change the id, the repeat fields
// or the data on their own copy.
lm::Notification Sample() {
    lm::Notification n;
    n.Id = 401;
    n.Title = "Title";
    n.Message = "Message";
    // The extra 0.7 leaves room for the time between this Now and the one used when sending: 90.7
    // less a few milliseconds still cuts down to the 90 whole seconds expected as delaySeconds.
    n.TargetTime = lm::DateTime::Now().AddSeconds(90.7);
    n.Data = lm::Notification::DataMap{{"key", "notification_1"}, {"notification_time", "2025-03-04 09:01:30Z"}};
    return n;
}

// Walks the branches that skip the permission request: a level below 33, level 0, a permission
// already granted, and a request stored by an earlier start. In each of them Initialize has to
// create the channel within the call, with no frame run.
TEST_F(Bridge, CreationBindsThePluginAndPlatformsThatAskNothingGetTheChannelAtOnce) {
    struct Case {
        const char* name;
        int level;
        bool granted;
        bool askedBefore;
    } cases[] = {{"level 32", 32, false, false},
                 {"desktop", 0, false, false},
                 {"level 33, granted already", 33, true, false},
                 {"level 33, asked on an earlier start", 33, false, true}};
    for (const auto& c : cases) {
        // The plugin is bound when Instance builds a new bridge, so without this reset the later
        // cases would record no Initialize call.
        NotificationsManager::ResetInstance();
        engine::PlayerPrefs::DeleteAll();
        plugin->ClearCalls();
        activity->sdkInt = c.level;
        plugin->permissionGranted = c.granted;
        // Has to follow DeleteAll, which would wipe the flag, and come before Initialize, which
        // reads it.
        if (c.askedBefore) NotificationsManager::SetIsPermissionAsked(true);

        auto& bridge = NotificationsManager::Instance();
        // Building the bridge binds the plugin but does not make it ready. The channel waits for
        // Initialize.
        EXPECT_EQ(plugin->CallNames(), Names{"Initialize"}) << c.name;
        EXPECT_FALSE(bridge.IsInited()) << c.name;
        bridge.Initialize("lettermaze");
        EXPECT_EQ(plugin->CallNames(), (Names{"Initialize", "CreateChanel"})) << c.name;
        EXPECT_TRUE(bridge.IsInited()) << c.name;
        EXPECT_TRUE(plugin->RequestedPermissions().empty()) << c.name;
        EXPECT_EQ(NotificationsManager::Scheme(), "lettermaze") << c.name;
        // The skipped request must not be recorded as asked. Otherwise a device that later moves
        // to level 33 would never see the question.
        EXPECT_EQ(NotificationsManager::IsPermissionAsked(), c.askedBefore) << c.name;
        for (const auto& call : plugin->Calls()) EXPECT_EQ(call.activity, activity->activity);
    }
}

// The flag is written when the request goes out, not when the answer comes, so a game closed while
// the question is open does not ask again at its next start.
TEST_F(Bridge, Level33AsksOnceAndStoresTheAskBeforeAnyAnswer) {
    activity->sdkInt = 33;
    auto& bridge = NotificationsManager::Instance();
    bridge.Initialize("lettermaze");
    EXPECT_EQ(plugin->RequestedPermissions(), Names{"android.permission.POST_NOTIFICATIONS"});
    EXPECT_TRUE(NotificationsManager::IsPermissionAsked());
    // Reads the store by its literal key and value. Under another key, a flag saved earlier would
    // count as not asked.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("local_notification_permission_asked"), 1);
    EXPECT_FALSE(bridge.IsInited());
    EXPECT_EQ(plugin->CallNames(), Names{"Initialize"});

    // The next start: asked already, so the channel comes whatever the answer was.
    NotificationsManager::ResetInstance();
    // PlayerPrefs is deliberately not cleared here: the stored flag is what takes this second
    // start past the request.
    NotificationsManager::Instance().Initialize("lettermaze");
    // The recorded requests were not cleared either, so a size of 1 means that the second start
    // added none.
    EXPECT_EQ(plugin->RequestedPermissions().size(), 1u);
    EXPECT_TRUE(NotificationsManager::Instance().IsInited());
}

// With the permission still open there is no channel, and the bridge drops what depends on it.
// ClearAll and IsNotificationsAllowed do not depend on it and still reach the plugin.
TEST_F(Bridge, BeforeTheChannelSendsAndCancelsAreDroppedButClearingGoesThrough) {
    activity->sdkInt = 33;
    auto& bridge = NotificationsManager::Instance();
    bridge.Initialize("lettermaze");
    // Forgets the Initialize call, so the list compared at the end holds only what the calls below
    // produced.
    plugin->ClearCalls();
    bridge.SendNotification(Sample());
    bridge.CancelID(401, false);
    bridge.CancelID(401, true);
    bridge.ClearAll();
    plugin->notificationsEnabled = false;
    EXPECT_FALSE(bridge.IsNotificationsAllowed());
    // Comparing the whole list also proves the negative: the send and both cancels left no call
    // behind.
    EXPECT_EQ(plugin->CallNames(), (Names{"ClearAllNotifications", "IsNotificationEnabled"}));
}

// An answer is only queued when the plugin gives it. The next frame raises OnPermission and, if
// granted, creates the channel. Both kinds of denial end as false and leave the bridge not ready.
TEST_F(Bridge, AnAnswerArrivesThroughTheMainThreadQueue) {
    struct Case {
        const char* name;
        void (engine::native::FakePushPlugin::*answer)();
        bool granted;
    } cases[] = {{"granted", &engine::native::FakePushPlugin::Grant, true},
                 {"denied", &engine::native::FakePushPlugin::Deny, false},
                 {"denied, do not ask again", &engine::native::FakePushPlugin::DenyAndDontAskAgain, false}};
    for (const auto& c : cases) {
        NotificationsManager::ResetInstance();
        engine::PlayerPrefs::DeleteAll();
        answers.clear();
        activity->sdkInt = 33;
        auto& bridge = NotificationsManager::Instance();
        // Connected after the reset, since OnPermission belongs to the instance, and before
        // Initialize, which sends the request.
        auto listening = Listen();
        bridge.Initialize("lettermaze");
        plugin->ClearCalls();
        ((*plugin).*c.answer)();
        // Nothing may change inside the plugin's own call, neither the event nor the ready flag.
        EXPECT_TRUE(answers.empty()) << c.name;
        EXPECT_FALSE(bridge.IsInited()) << c.name;
        lmtest::FrameDriver::Step();
        EXPECT_EQ(answers, std::vector<bool>{c.granted}) << c.name;
        EXPECT_EQ(bridge.IsInited(), c.granted) << c.name;
        EXPECT_EQ(plugin->CallNames(), c.granted ? Names{"CreateChanel"} : Names{}) << c.name;
        // Checks the effect of the answer, not just the flag: the same send goes through after a
        // grant and is dropped after a denial.
        bridge.SendNotification(Sample());
        EXPECT_EQ(plugin->CallsNamed("FireNotification").size(), c.granted ? 1u : 0u) << c.name;
    }
}

// The answer is queued while the bridge lives and run after it has gone. The queued work must
// notice that and neither touch the old instance nor create a channel.
TEST_F(Bridge, AnAnswerAfterTheBridgeWentIsDropped) {
    activity->sdkInt = 33;
    NotificationsManager::Instance().Initialize("lettermaze");
    plugin->Grant();
    NotificationsManager::ResetInstance();
    lmtest::FrameDriver::Step();
    EXPECT_EQ(plugin->CallsNamed("CreateChanel").size(), 0u);
}

// Pins how a notification turns into the plugin's arguments, once with a repeat and data and once
// with neither. Times are passed as whole seconds.
TEST_F(Bridge, FireNotificationGetsItsThirteenArgumentsInOrder) {
    auto& bridge = ReadyBridge();
    lm::Notification repeating = Sample();
    repeating.RepeatIntervalType = lm::Notification::EnumTimeType::Hours;
    repeating.RepeatInterval = 2;
    // The extra half second has the same purpose as the fraction in Sample: one day comes out as
    // 86400 and not 86399.
    repeating.EndRepeatTime = lm::DateTime::Now().AddDays(1).AddSeconds(0.5);
    lm::Notification once = Sample();
    once.Id = 442;
    // Without data the link ends after its host, with no question mark.
    once.Data.reset();
    bridge.SendNotification(repeating);
    bridge.SendNotification(once);

    const auto fired = plugin->CallsNamed("FireNotification");
    ASSERT_EQ(fired.size(), 2u);
    const auto& a = fired[0];
    EXPECT_EQ(a.activity, activity->activity);
    EXPECT_EQ(a.title, "Title");
    EXPECT_EQ(a.message, "Message");
    EXPECT_EQ(a.delaySeconds, 90);
    EXPECT_EQ(a.id, 401);
    EXPECT_EQ(a.activityName, "lettermaze.app.MainActivity");
    EXPECT_FALSE(a.ongoing);
    EXPECT_EQ(a.largeIcon, std::nullopt);
    EXPECT_TRUE(a.autoCancel);
    // Two hours at 3600 seconds each.
    EXPECT_EQ(a.repeatSeconds, 7200);
    EXPECT_EQ(a.endRepeatSeconds, 86400);
    // The data entries become the query as they are: the space and the colons in the time are not
    // escaped.
    EXPECT_EQ(a.uri, "lettermaze://notification?key=notification_1&notification_time=2025-03-04 09:01:30Z");
    EXPECT_EQ(a.sound, std::nullopt);

    const auto& b = fired[1];
    EXPECT_EQ(b.id, 442);
    EXPECT_EQ(b.repeatSeconds, 0);
    // Without a repeat the interval is 0, but the end is -1, so 0 is not used to say that there is
    // no end.
    EXPECT_EQ(b.endRepeatSeconds, -1);
    EXPECT_EQ(b.uri, "lettermaze://notification");
}

// The second argument of CancelID chooses the plugin call: false gives the plain cancel and true
// the repeating one. The id is passed on unchanged.
TEST_F(Bridge, CancelPicksTheRepeatingOrThePlainCall) {
    auto& bridge = ReadyBridge();
    plugin->ClearCalls();
    bridge.CancelID(400, false);
    bridge.CancelID(504, true);
    const auto calls = plugin->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "CancelNotification");
    EXPECT_EQ(calls[0].id, 400);
    EXPECT_EQ(calls[1].name, "CancelRepeatingNotification");
    EXPECT_EQ(calls[1].id, 504);
}

}  // namespace
