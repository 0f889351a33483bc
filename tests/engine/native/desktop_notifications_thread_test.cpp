// The desktop's notification plugin against a notification service on a
// private bus: what Notify is given, closing on cancel and clear, a click
// reaching the app's link event, and signals from elsewhere being ignored.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeNotificationService.h"
#include "engine/native/DeepLinks.h"
#include "engine/native/DesktopPushPlugin.h"
#include "engine/sdk/StandInLog.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/PrivateBus.h"

using engine::native::DesktopPushPlugin;

namespace {

constexpr engine::native::ActivityHandle kActivity = engine::native::DesktopAndroidActivity::kActivity;
const std::string kActivityName = "lettermaze.app.MainActivity";

// Frames until the condition holds, for at most a few seconds of real time
// (the service answers from its own thread).
bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        lmtest::FrameDriver::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// Frames for a short real time, for what must not happen.
void PumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        lmtest::FrameDriver::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class DesktopNotifications : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.Started()) GTEST_SKIP() << "no private bus: " << bus.Why();
        engine::native::DeepLinks::Reset();
    }
    void TearDown() override {
        plugin.reset();
        service.reset();
        engine::native::DeepLinks::Reset();
    }
    void Start(bool bodyMarkup) {
        service = std::make_unique<lmtest::FakeNotificationService>(bus.Address(), bodyMarkup);
        ASSERT_TRUE(service->Started());
        DesktopPushPlugin::Settings s;
        s.showOnDesktop = true;
        s.busAddress = bus.Address();
        plugin = std::make_unique<DesktopPushPlugin>(s);
        plugin->Initialize(kActivity);
        ASSERT_TRUE(plugin->ShowsOnDesktop());
        plugin->CreateChanel(kActivity);
    }
    void Fire(std::int32_t id, std::int64_t delay, const std::string& title, const std::string& message,
              const std::string& uri) {
        plugin->FireNotification(kActivity, title, message, delay, id, kActivityName, false, std::nullopt,
                                 true, 0, -1, uri, std::nullopt);
    }
    // Fires a notification due now and waits until the service has shown it; its service id.
    std::uint32_t Shown(std::int32_t id, const std::string& uri) {
        const std::size_t before = service->Notifies().size();
        Fire(id, 0, "Title " + std::to_string(id), "Body", uri);
        EXPECT_TRUE(PumpUntil([&] { return service->Notifies().size() > before; }));
        // One more round trip, so that the answer to Notify has been read.
        EXPECT_TRUE(plugin->IsNotificationEnabled(kActivity));
        lmtest::FrameDriver::Step();
        return service->Notifies().empty() ? 0 : service->Notifies().back().id;
    }

    lmtest::PrivateBus bus;
    std::unique_ptr<lmtest::FakeNotificationService> service;
    std::unique_ptr<DesktopPushPlugin> plugin;
};

TEST_F(DesktopNotifications, NotifyGetsTheTextsTheDefaultActionAndTheDesktopEntry) {
    struct Case {
        bool bodyMarkup;
        std::string body;
    } cases[] = {{false, "Tom & Jerry <3> again"}, {true, "Tom &amp; Jerry &lt;3&gt; again"}};
    for (const auto& c : cases) {
        plugin.reset();
        service.reset();
        Start(c.bodyMarkup);
        Fire(401, 0, "Time for words", "Tom & Jerry <3> again", "lettermaze://notification?key=notification_1");
        ASSERT_TRUE(PumpUntil([&] { return !service->Notifies().empty(); })) << c.bodyMarkup;
        const auto n = service->Notifies().front();
        EXPECT_EQ(n.appName, "Lettermaze");
        EXPECT_EQ(n.replacesId, 0u);
        EXPECT_EQ(n.icon, "");
        EXPECT_EQ(n.summary, "Time for words");
        EXPECT_EQ(n.body, c.body) << c.bodyMarkup;
        EXPECT_EQ(n.actions, (std::vector<std::string>{"default", "Open"}));
        EXPECT_EQ(n.hints, (std::map<std::string, std::string>{{"desktop-entry", "lettermaze"}}));
        EXPECT_EQ(n.expireTimeout, -1);
    }
    const auto records = engine::sdk::StandInLog::Read(DesktopPushPlugin::kLogFile);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back()["event"], "due");
    EXPECT_EQ(records.back()["id"], 401);
    EXPECT_EQ(records.back()["on_desktop"], true);
}

TEST_F(DesktopNotifications, OnlyWhatFellDueIsShown) {
    Start(false);
    Fire(400, 60, "Later", "Body", "lettermaze://notification?key=later");
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(service->Notifies().empty());
    lmtest::FrameDriver::AdvanceClock(61);
    ASSERT_TRUE(PumpUntil([&] { return service->Notifies().size() == 1; }));
    EXPECT_EQ(service->Notifies()[0].summary, "Later");
}

TEST_F(DesktopNotifications, ACancelClosesTheShownNotificationAndClearClosesEveryShownOne) {
    Start(false);
    const std::uint32_t first = Shown(400, "lettermaze://notification?key=a");
    const std::uint32_t second = Shown(401, "lettermaze://notification?key=b");
    const std::uint32_t third = Shown(402, "lettermaze://notification?key=c");
    Fire(403, 3600, "Later", "Body", "lettermaze://notification?key=d");

    plugin->CancelNotification(kActivity, 401);
    ASSERT_TRUE(PumpUntil([&] { return service->Closed().size() == 1; }));
    EXPECT_EQ(service->Closed(), std::vector<std::uint32_t>{second});

    plugin->ClearAllNotifications(kActivity);
    ASSERT_TRUE(PumpUntil([&] { return service->Closed().size() == 3; }));
    EXPECT_EQ(service->Closed(), (std::vector<std::uint32_t>{second, first, third}));
    // Clearing leaves what is still planned.
    ASSERT_EQ(plugin->Pending().size(), 1u);
    EXPECT_EQ(plugin->Pending()[0].id, 403);
}

TEST_F(DesktopNotifications, AClickHandsTheLinkToTheAppAndBringsItsWindowUp) {
    Start(false);
    std::vector<std::string> links;
    int raised = 0;
    auto onLink = engine::native::DeepLinks::OnDeepLinkActivated().Connect(
        [&](const std::string& link) { links.push_back(link); });
    auto onRaise = engine::native::DeepLinks::OnRaiseRequested().Connect([&] { ++raised; });
    Shown(400, "lettermaze://notification?key=notification_0");
    const std::uint32_t id = Shown(401, "lettermaze://notification?key=notification_1");

    service->Invoke(id, "default");
    ASSERT_TRUE(PumpUntil([&] { return !links.empty(); }));
    EXPECT_EQ(links, std::vector<std::string>{"lettermaze://notification?key=notification_1"});
    EXPECT_EQ(raised, 1);
    const auto records = engine::sdk::StandInLog::Read(DesktopPushPlugin::kLogFile);
    EXPECT_EQ(records.back()["event"], "clicked");
}

TEST_F(DesktopNotifications, ActionsFromAnotherSenderOrForIdsNotShownAreIgnored) {
    Start(false);
    std::vector<std::string> links;
    auto onLink = engine::native::DeepLinks::OnDeepLinkActivated().Connect(
        [&](const std::string& link) { links.push_back(link); });
    const std::uint32_t id = Shown(400, "lettermaze://notification?key=notification_0");

    lmtest::LogCapture log;
    service->InvokeAsIntruder(id, "default");
    ASSERT_TRUE(PumpUntil([&] { return log.Count({"not the notification service"}) == 1; }));
    service->Invoke(id + 100, "default");
    ASSERT_TRUE(PumpUntil([&] { return log.Count({"not shown by this app"}) == 1; }));
    service->Invoke(id, "other-action");
    service->Invoke(id, "default");
    ASSERT_TRUE(PumpUntil([&] { return !links.empty(); }));
    EXPECT_EQ(links, std::vector<std::string>{"lettermaze://notification?key=notification_0"});
}

TEST_F(DesktopNotifications, TheServiceAnswersWhetherNotificationsAreEnabled) {
    Start(false);
    EXPECT_TRUE(plugin->IsNotificationEnabled(kActivity));
    service.reset();
    EXPECT_FALSE(plugin->IsNotificationEnabled(kActivity));
    const auto records = engine::sdk::StandInLog::Read(DesktopPushPlugin::kLogFile);
    EXPECT_EQ(records.back()["call"], "IsNotificationEnabled");
    EXPECT_EQ(records.back()["answer"], false);
}

TEST_F(DesktopNotifications, ABusWithoutAServiceLogsOneLineAndOnlyRecords) {
    lmtest::LogCapture log;
    DesktopPushPlugin::Settings s;
    s.showOnDesktop = true;
    s.busAddress = bus.Address();
    plugin = std::make_unique<DesktopPushPlugin>(s);
    plugin->Initialize(kActivity);
    plugin->Initialize(kActivity);
    EXPECT_FALSE(plugin->ShowsOnDesktop());
    EXPECT_EQ(log.Count({"[DesktopPushPlugin] no notification service"}), 1);
    Fire(400, 0, "Title", "Body", "lettermaze://notification");
    lmtest::FrameDriver::Step();
    EXPECT_FALSE(plugin->IsNotificationEnabled(kActivity));
    const auto records = engine::sdk::StandInLog::Read(DesktopPushPlugin::kLogFile);
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[records.size() - 2]["event"], "due");
    EXPECT_EQ(records[records.size() - 2]["on_desktop"], false);
}

}  // namespace
