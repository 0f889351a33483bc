#pragma once
// Shared set-up of the notification tests: the UTC zone (local time is UTC),
// a fixed wall clock, and a recording plugin and activity (SDK level 0)
// behind a fresh bridge.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/core/Time.h"
#include "engine/native/DeepLinks.h"
#include "engine/native/PushPlugin.h"
#include "engine/native/fake/FakeAndroidActivity.h"
#include "engine/native/fake/FakePushPlugin.h"
#include "runtime/DateTime.h"
#include "services/notifications/DeepLinksManager.h"
#include "services/notifications/NotificationsManager.h"

namespace lmtest {

// A local (= UTC) wall-clock moment.
inline engine::Clock::TimePoint LocalAt(int y, int mo, int d, int h, int mi, int s = 0) {
    const auto ticks = lm::DateTime(y, mo, d, h, mi, s).Ticks() - lm::DateTime::UnixEpochTicks;
    return engine::Clock::TimePoint{std::chrono::milliseconds{ticks / lm::TimeSpan::TicksPerMillisecond}};
}

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        engine::Clock::SetFixed(LocalAt(2025, 3, 4, 9, 0));
        plugin = std::make_shared<engine::native::FakePushPlugin>();
        engine::native::SetPushPlugin(plugin);
        activity = std::make_shared<engine::native::FakeAndroidActivity>();
        activity->sdkInt = 0;
        engine::native::SetAndroidActivity(activity);
        lm::NotificationsManager::ResetInstance();
        lm::DeepLinksManager::ResetInstance();
        engine::native::DeepLinks::Reset();
    }
    void TearDown() override {
        lm::DeepLinksManager::ResetInstance();
        lm::NotificationsManager::ResetInstance();
        engine::native::DeepLinks::Reset();
        engine::native::SetPushPlugin(nullptr);
        engine::native::SetAndroidActivity(nullptr);
        engine::Clock::UseSystem();
    }
    // The bridge, started with the game's scheme on a platform that asks nothing.
    lm::NotificationsManager& ReadyBridge() {
        auto& bridge = lm::NotificationsManager::Instance();
        bridge.Initialize("lettermaze");
        return bridge;
    }

    std::shared_ptr<engine::native::FakePushPlugin> plugin;
    std::shared_ptr<engine::native::FakeAndroidActivity> activity;
};

}  // namespace lmtest
