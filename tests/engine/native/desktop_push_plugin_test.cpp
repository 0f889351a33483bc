// The desktop's notification plugin without a desktop service: what it
// records, the schedule on the wall clock, and one log line when there is no
// session bus.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/DesktopPushPlugin.h"
#include "engine/sdk/StandInLog.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

using engine::native::DesktopPushPlugin;
using engine::sdk::OrderedJson;

namespace {

constexpr engine::native::ActivityHandle kActivity = engine::native::DesktopAndroidActivity::kActivity;
const std::string kActivityName = "lettermaze.app.MainActivity";

class DesktopPushPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::SetFixed(engine::Clock::TimePoint{std::chrono::seconds{1741078800}});
        std::remove(engine::sdk::StandInLog::PathOf(DesktopPushPlugin::kLogFile).c_str());
    }
    void TearDown() override { engine::Clock::UseSystem(); }

    void Fire(DesktopPushPlugin& p, std::int32_t id, std::int64_t delay, std::int64_t repeat = 0,
              std::int64_t endRepeat = -1) {
        p.FireNotification(kActivity, "Title " + std::to_string(id), "Body", delay, id, kActivityName, false,
                           std::nullopt, true, repeat, endRepeat, "lettermaze://notification?id=" + std::to_string(id),
                           std::nullopt);
    }
    static std::vector<OrderedJson> Due() {
        std::vector<OrderedJson> due;
        for (auto& r : engine::sdk::StandInLog::Read(DesktopPushPlugin::kLogFile))
            if (r.value("event", "") == "due") due.push_back(r);
        return due;
    }
    static std::vector<int> DueIds() {
        std::vector<int> ids;
        for (auto& r : Due()) ids.push_back(r["id"].get<int>());
        return ids;
    }
};

TEST_F(DesktopPushPluginTest, EveryCallIsRecordedWithItsArguments) {
    DesktopPushPlugin p;
    p.Initialize(kActivity);
    p.CreateChanel(kActivity);
    p.FireNotification(kActivity, "Title", "Message", 90, 401, kActivityName, false, std::nullopt, true, 7200,
                       86400, "lettermaze://notification?key=notification_1", std::string("chime"));
    p.CancelNotification(kActivity, 401);
    p.CancelRepeatingNotification(kActivity, 402);
    p.ClearAllNotifications(kActivity);
    EXPECT_FALSE(p.IsNotificationEnabled(kActivity));

    const auto records = engine::sdk::StandInLog::Read(DesktopPushPlugin::kLogFile);
    ASSERT_EQ(records.size(), 7u);
    const char* calls[] = {"Initialize", "CreateChanel", "FireNotification", "CancelNotification",
                           "CancelRepeatingNotification", "ClearAllNotifications", "IsNotificationEnabled"};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]["call"], calls[i]);
        EXPECT_EQ(records[i]["activity"], kActivity.id);
        EXPECT_TRUE(records[i]["time_ms"].is_number_integer());
    }
    const OrderedJson& fire = records[2];
    EXPECT_EQ(fire["title"], "Title");
    EXPECT_EQ(fire["message"], "Message");
    EXPECT_EQ(fire["delay_seconds"], 90);
    EXPECT_EQ(fire["id"], 401);
    EXPECT_EQ(fire["activity_name"], kActivityName);
    EXPECT_EQ(fire["ongoing"], false);
    EXPECT_TRUE(fire["large_icon"].is_null());
    EXPECT_EQ(fire["auto_cancel"], true);
    EXPECT_EQ(fire["repeat_seconds"], 7200);
    EXPECT_EQ(fire["end_repeat_seconds"], 86400);
    EXPECT_EQ(fire["uri"], "lettermaze://notification?key=notification_1");
    EXPECT_EQ(fire["sound"], "chime");
    EXPECT_EQ(records[3]["id"], 401);
    EXPECT_EQ(records[4]["id"], 402);
    EXPECT_EQ(records[6]["answer"], false);

    struct stat st {};
    ASSERT_EQ(::stat(engine::sdk::StandInLog::PathOf(DesktopPushPlugin::kLogFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DesktopPushPluginTest, NotificationsFallDueOnTheWallClockWhileTheGameRuns) {
    DesktopPushPlugin p;
    p.Initialize(kActivity);
    Fire(p, 400, 60);
    Fire(p, 401, 30);
    Fire(p, 402, -5);  // past already: at once
    lmtest::FrameDriver::Step();
    EXPECT_EQ(DueIds(), std::vector<int>{402});
    lmtest::FrameDriver::AdvanceClock(29);
    lmtest::FrameDriver::Step();
    EXPECT_EQ(DueIds(), std::vector<int>{402});
    lmtest::FrameDriver::AdvanceClock(40);
    lmtest::FrameDriver::Step();
    EXPECT_EQ(DueIds(), (std::vector<int>{402, 401, 400}));
    EXPECT_TRUE(p.Pending().empty());
    const auto due = Due();
    EXPECT_EQ(due[1]["title"], "Title 401");
    EXPECT_EQ(due[1]["uri"], "lettermaze://notification?id=401");
    EXPECT_EQ(due[1]["on_desktop"], false);
}

TEST_F(DesktopPushPluginTest, ASecondFireUnderAnIdReplacesItAndACancelRemovesIt) {
    DesktopPushPlugin p;
    Fire(p, 400, 60);
    Fire(p, 400, 10);
    Fire(p, 401, 20);
    Fire(p, 402, 30);
    p.CancelNotification(kActivity, 401);
    p.CancelRepeatingNotification(kActivity, 402);
    p.ClearAllNotifications(kActivity);  // shown ones only
    ASSERT_EQ(p.Pending().size(), 1u);
    lmtest::FrameDriver::AdvanceClock(100);
    lmtest::FrameDriver::Step();
    EXPECT_EQ(DueIds(), std::vector<int>{400});
}

TEST_F(DesktopPushPluginTest, RepetitionsFollowUntilTheirEnd) {
    DesktopPushPlugin p;
    Fire(p, 400, 10, 3600, 7300);
    const int steps[] = {10, 3600, 3600, 3600};
    const std::size_t expected[] = {1, 2, 3, 3};
    for (int k = 0; k < 4; ++k) {
        lmtest::FrameDriver::AdvanceClock(steps[k]);
        lmtest::FrameDriver::Step();
        EXPECT_EQ(Due().size(), expected[k]) << k;
    }
    EXPECT_TRUE(p.Pending().empty());

    // Repetitions missed meanwhile show once; the next one follows in its turn.
    Fire(p, 401, 0, 60);
    lmtest::FrameDriver::Step();
    lmtest::FrameDriver::AdvanceClock(600);
    lmtest::FrameDriver::Step();
    EXPECT_EQ(Due().size(), 5u);
    lmtest::FrameDriver::AdvanceClock(59);
    lmtest::FrameDriver::Step();
    EXPECT_EQ(Due().size(), 5u);
    lmtest::FrameDriver::AdvanceClock(1);
    lmtest::FrameDriver::Step();
    EXPECT_EQ(Due().size(), 6u);
}

TEST_F(DesktopPushPluginTest, TheDesktopAsksNoPermission) {
    DesktopPushPlugin p;
    EXPECT_TRUE(p.IsPermissionGranted("android.permission.POST_NOTIFICATIONS"));
    std::vector<std::string> granted;
    engine::native::PermissionCallbacks callbacks;
    callbacks.granted = [&](const std::string& permission) { granted.push_back(permission); };
    p.RequestPermission("android.permission.POST_NOTIFICATIONS", callbacks);
    EXPECT_EQ(granted, std::vector<std::string>{"android.permission.POST_NOTIFICATIONS"});
}

TEST_F(DesktopPushPluginTest, WithoutASessionBusOneLineIsLoggedAndEverythingIsRecorded) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
    struct Case {
        const char* name;
        bool showOnDesktop;
        int warnings;
    } cases[] = {{"windowed, no bus", true, 1}, {"headless", false, 0}};
    for (const auto& c : cases) {
        std::remove(engine::sdk::StandInLog::PathOf(DesktopPushPlugin::kLogFile).c_str());
        lmtest::LogCapture log;
        DesktopPushPlugin::Settings s;
        s.showOnDesktop = c.showOnDesktop;
        DesktopPushPlugin p(s);
        p.Initialize(kActivity);
        p.Initialize(kActivity);
        EXPECT_FALSE(p.ShowsOnDesktop()) << c.name;
        EXPECT_EQ(log.Count({"[DesktopPushPlugin]"}), c.warnings) << c.name;
        EXPECT_EQ(log.Count({"no session bus"}), c.warnings) << c.name;
        Fire(p, 400, 0);
        lmtest::FrameDriver::Step();
        p.ClearAllNotifications(kActivity);
        EXPECT_FALSE(p.IsNotificationEnabled(kActivity)) << c.name;
        EXPECT_EQ(DueIds(), std::vector<int>{400}) << c.name;
        EXPECT_EQ(engine::sdk::StandInLog::Read(DesktopPushPlugin::kLogFile).size(), 6u) << c.name;
    }
}

}  // namespace
