#pragma once
// The game's side of the analytics hub: its hook (run at the end of
// AnalyticsManager::PreInitialize) installs the remote values
// "revenue_threshold" and "cpe_n_all" as getters, the "level" parameter of
// purchases and ad impressions, and the default parameters "count_coins",
// "level" and "puppy_status"; it switches the restore event on.
//
// The game state those parameters read is registered here by its owners
// (session, app data, wallet, pet), at any time before or after the hook has
// run. Every getter is read when an event is sent; one that is not
// registered yet answers 0 or the empty text.
//
//   AnalyticsClient::Register();                                   // boot, before PreInitialize
//   AnalyticsClient::SetPlayerLevelGetter([] { return appData.PlayerLevel(); });

#include <cstdint>
#include <functional>
#include <string>

namespace lm {

class AnalyticsClient {
public:
    AnalyticsClient() = delete;

    // Makes InitializeClient the hub's client hook.
    static void Register();
    static void InitializeClient();

    // The current session id (the session counter).
    static void SetSessionIdGetter(std::function<std::string()> getter);
    // The player's level: completed levels plus 1 (app data).
    static void SetPlayerLevelGetter(std::function<std::int32_t()> getter);
    // The count of completed classic levels (app data).
    static void SetClassicGamesEndedGetter(std::function<std::int32_t()> getter);
    // The wallet's stored (not shown) coin count.
    static void SetStoredCoinsGetter(std::function<std::int32_t()> getter);
    // Whether the pet is active and whether it is hungry.
    static void SetPetStateGetters(std::function<bool()> isActive, std::function<bool()> isHungry);

    static std::string SessionId();
    static std::int32_t PlayerLevel();
    static std::int32_t ClassicGamesEnded();
    static std::int32_t StoredCoins();
    // "not_active", "hungry" or "happy"; empty while the pet is not registered.
    static std::string PuppyStatus();
    // The remote values, or their local defaults before remote configuration has started.
    static float RevenueThreshold();
    static std::int32_t CpeNAll();
};

}  // namespace lm
