#pragma once
// The game's key table: every remote key with its local default, validator and
// may-be-empty flag, handed to RemoteConfigManager<RemoteKey>::Initialize; the
// A/B bookkeeping and the rating schedule over it.

#include <map>
#include <string>

#include "engine/json/Json.h"
#include "game/RemoteKey.h"
#include "services/remoteconfig/RemoteConfigValue.h"

namespace Client::RemoteConfig {

// The level-server group per language number: the JSON object of the key
// classic_server_groups, e.g. {"10":"s"}. Every member name is a decimal
// integer and every value a text.
struct LanguageServerGroups {
    std::map<int, std::string> Groups;
};
// Throws (which the JSON readers treat as "does not convert") on any other shape.
void from_json(const engine::Json& j, LanguageServerGroups& groups);

class RemoteInfo {
public:
    RemoteInfo() = delete;

    static constexpr const char* MoreGamesAndroidUrl = "https://lettermaze.example/more-games/android";
    static constexpr const char* MoreGamesIosUrl = "https://lettermaze.example/more-games/ios";

    // Built once, on first use.
    static const std::map<lm::RemoteKey, lm::RemoteConfigValue>& defaults();

    // The A/B bookkeeping after a fetch: a test name and group that differ
    // from the recorded ones (the local overrides of ab_test_name and
    // ab_test_group) are recorded, set as the analytics user properties
    // "ab_test_name" and "ab_group_name", and sent as the event "ab_test";
    // then the store is flushed. Nothing happens without a successful fetch
    // or with an empty name or group.
    static void CheckAb(bool isFetched);

    // Whether the level just won is followed by the store rating prompt: the
    // completed-level count is one of the numbers of rate_us_counts and the
    // player has not rated yet. Any failure answers false.
    static bool IsTimeForRateDialog();
};

}  // namespace Client::RemoteConfig
