/*
 * Forwards the game's analytics calls to static functions of AnalyticsManager and AnalyticsClient;
 * the bridge keeps no state of its own, so one shared object installed through GameAnalytics is
 * enough.
 */
#include "game/GameAnalyticsBridge.h"

#include <memory>

#include "game/GameAnalytics.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"

namespace Client {

void GameAnalyticsBridge::Install() { GameAnalytics::Install(std::make_shared<GameAnalyticsBridge>()); }

void GameAnalyticsBridge::SetUserProperty(const std::string& name, const std::string& value) {
    lm::AnalyticsManager::SetUserProperty(name, value);
}

void GameAnalyticsBridge::SendABTest(const std::string& testName, const std::string& groupName) {
    lm::AnalyticsManager::SendABTest(testName, groupName);
}

// Hands over the counters themselves and reads no number here, so whatever they refer to must
// outlive this call.
void GameAnalyticsBridge::RegisterLevelCounters(Counter playerLevel, Counter classicGamesEnded) {
    lm::AnalyticsClient::SetPlayerLevelGetter(std::move(playerLevel));
    lm::AnalyticsClient::SetClassicGamesEndedGetter(std::move(classicGamesEnded));
}

}  // namespace Client
