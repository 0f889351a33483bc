#pragma once
// Shared pieces of the game's settings tests: remote configuration started
// over the game's key table with scripted values, and a recording stand-in
// for the game's analytics.

#include <memory>
#include <string>
#include <vector>

#include "../services/remoteconfig/FakeRemoteConfigService.h"
#include "game/GameAnalytics.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "support/TestEnv.h"

namespace lmtest {

using GameRemote = lm::RemoteConfigManager<lm::RemoteKey>;

// Starts remote configuration with the game's table. With fetched, the
// values are fetched and active after two frames; without, the fetch is
// held back (service->Release(0) delivers it).
inline std::shared_ptr<FakeRemoteConfigService> StartGameRemote(FakeRemoteConfigService::Values values = {},
                                                                 bool fetched = true) {
    auto service = std::make_shared<FakeRemoteConfigService>();
    service->server = std::move(values);
    if (!fetched) service->delivery = FakeRemoteConfigService::Delivery::ByHand;
    lm::RemoteConfigServices::Register(service, nullptr);
    GameRemote::Initialize(Client::RemoteConfig::RemoteInfo::defaults());
    if (fetched) RunFrames(2);
    return service;
}

class RecordingGameAnalytics : public Client::IGameAnalytics {
public:
    std::vector<std::string> calls;
    Counter playerLevel;
    Counter classicGamesEnded;

    void SetUserProperty(const std::string& name, const std::string& value) override {
        calls.push_back("property " + name + "=" + value);
    }
    void SendABTest(const std::string& testName, const std::string& groupName) override {
        calls.push_back("ab_test " + testName + "/" + groupName);
    }
    void RegisterLevelCounters(Counter level, Counter ended) override {
        calls.push_back("counters");
        playerLevel = std::move(level);
        classicGamesEnded = std::move(ended);
    }

    static std::shared_ptr<RecordingGameAnalytics> Install() {
        auto analytics = std::make_shared<RecordingGameAnalytics>();
        Client::GameAnalytics::Install(analytics);
        return analytics;
    }
};

}  // namespace lmtest
