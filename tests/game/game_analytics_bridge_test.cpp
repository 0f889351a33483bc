// The installed analytics bridge hands AppData's level counters to the hub's client.

#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "game/AppData.h"
#include "game/GameAnalyticsBridge.h"
#include "services/analytics/AnalyticsClient.h"

TEST(GameAnalyticsBridge, AppDataLevelCountersReachTheHubClient) {
    lmtest::StartGameRemote();
    Client::GameAnalyticsBridge::Install();
    lm::EmbeddedPath shipped = *lm::EmbeddedPath::Load();
    Client::AppData data;
    data.SetEmbeddedPath(&shipped);
    data.Initialize();

    Client::AppData::SetClassicGamesEnded(4);
    EXPECT_EQ(lm::AnalyticsClient::ClassicGamesEnded(), 4);
    EXPECT_EQ(lm::AnalyticsClient::PlayerLevel(), 5);
    Client::AppData::SetClassicGamesEnded(9);  // read when asked, not copied at registration
    EXPECT_EQ(lm::AnalyticsClient::PlayerLevel(), 10);
    Client::GameAnalytics::Install(nullptr);
}
