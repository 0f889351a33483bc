// The hub's Firebase adapter over the Firebase SDK stand-in: events held until
// the services are fully ready reach the service's file afterwards, in order.

#include <gtest/gtest.h>

#include "engine/sdk/Firebase.h"
#include "engine/sdk/StandInLog.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/backend/FirebaseAnalyticsService.h"
#include "services/startup/FirebaseManager.h"
#include "support/TestEnv.h"

namespace {
namespace fb = engine::sdk::firebase;

// Keeps the "event" records in file order and drops the service's other ones. An event without a
// name shows up as an empty text, so it still breaks a comparison.
std::vector<std::string> FirebaseEvents() {
    std::vector<std::string> out;
    for (const auto& r : engine::sdk::StandInLog::Read(fb::kLogFile))
        if (r.value("op", "") == "event") out.push_back(r.value("name", ""));
    return out;
}
}  // namespace

TEST(FirebaseBridge, HeldEventsReachTheServiceOnceItIsReady) {
    // Scripts one failing answer, so the first check finds the services unavailable and the retry
    // passes.
    fb::App::ScriptDependencyChecks({fb::DependencyStatus::UnavailableUpdating});
    lm::FirebaseAnalyticsService::Register();
    lm::AnalyticsClient::Register();
    lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Firebase, lm::AnalyticPlatforms::Firebase);
    lm::AnalyticsManager::Initialize();
    lm::FirebaseManager::Initialize();

    lm::AnalyticsManager::LogShowSplash();
    // Two frames of 0.5 s make 1 s, short of the retry. The ten frames further down bring the
    // total to 6 s, well past it.
    lmtest::RunFrames(2, 0.5f);
    EXPECT_FALSE(lm::FirebaseManager::IsFullReady());
    EXPECT_TRUE(FirebaseEvents().empty()) << "held while the services are not ready";

    lmtest::RunFrames(10, 0.5f);  // the 3 s retry passes the check
    ASSERT_TRUE(lm::FirebaseManager::IsFullReady());
    lm::AnalyticsManager::GameStart("1", {"CAT", "DOG"}, 0, false);
    lmtest::RunFrames(2);
    // "splash_show" comes first although it was held: the events that waited are written before
    // those logged once the services are ready.
    EXPECT_EQ(FirebaseEvents(), (std::vector<std::string>{"splash_show", "game_start", "onboarding_game_1_start"}));
    EXPECT_TRUE(fb::Analytics::IsAnalyticsCollectionEnabled());
}
