#pragma once
// The game's analytics connection over the analytics hub: user properties
// and the A/B event go to AnalyticsManager, the level counters become the
// hub client's player-level and completed-level getters. The boot calls
// Install once, before AppData is initialised.

#include "game/IGameAnalytics.h"

namespace Client {

class GameAnalyticsBridge final : public IGameAnalytics {
public:
    // Makes a bridge the installed GameAnalytics.
    static void Install();

    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SendABTest(const std::string& testName, const std::string& groupName) override;
    void RegisterLevelCounters(Counter playerLevel, Counter classicGamesEnded) override;
};

}  // namespace Client
