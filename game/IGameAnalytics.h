#pragma once
// What the game's settings and A/B bookkeeping send to analytics. The
// analytics hub is connected behind it at start (GameAnalytics::Install).

#include <cstdint>
#include <functional>
#include <string>

namespace Client {

class IGameAnalytics {
public:
    using Counter = std::function<std::int32_t()>;

    virtual ~IGameAnalytics() = default;

    // A user property set on Firebase Analytics ("ab_test_name", "ab_group_name").
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // The event "ab_test" with "test_name" and "group_name".
    virtual void SendABTest(const std::string& testName, const std::string& groupName) = 0;
    // The hub's game hook: the player level (completed levels + 1) and the
    // completed classic levels, read whenever an event needs them.
    virtual void RegisterLevelCounters(Counter playerLevel, Counter classicGamesEnded) = 0;
};

}  // namespace Client
