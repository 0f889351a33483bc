// Remote-configuration values as the service hands them over (texts, read
// as numbers the way the device back end reads them) for the game's whole key
// table, through the back end's native getters and every validator kind.
// The input is a list of records "<key byte><value text>", split at NUL
// bytes; the key byte picks a key of the table (keys given no record are
// absent on the service).
//   - no typed read of a key's own type throws;
//   - a value that is not valid reads as the key's default, and a valid one
//     is the remote value itself;
//   - what the game relies on holds of every read value: counts and delays
//     not negative, "positive" counts above 0, lists with their parts, the
//     server-group table a table of language to group;
//   - the readers of those values (the coin range, the server group) give
//     sound answers.

#include <charconv>
#include <cmath>
#include <map>
#include <memory>

#include "engine/sdk/Firebase.h"
#include "game/AppData.h"
#include "game/RemoteInfo.h"
#include "game/ScriptablePaths.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigPlatform.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using lm::RemoteConfigValue;
using lm::RemoteKey;
using Client::RemoteConfig::LanguageServerGroups;

// The service's active values, read with the stand-in SDK's own conversions.
class Service : public lm::IRemoteConfigService {
public:
    std::map<std::string, std::string> values;

    bool HasValue(const std::string& key) const override { return values.contains(key); }
    std::optional<std::int64_t> GetLong(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : engine::sdk::firebase::ConfigValue(it->second).LongValue();
    }
    std::optional<double> GetDouble(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : engine::sdk::firebase::ConfigValue(it->second).DoubleValue();
    }
    std::optional<std::string> GetString(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    void FetchAsync(std::chrono::seconds, FetchCallback) override {}
    void ActivateAsync(ActivateCallback) override {}
    lm::RemoteFetchStatus LastFetchStatus() const override { return lm::RemoteFetchStatus::Pending; }
};

// What the game may rely on of a key's value.
enum class Rule { Any, NotNegative, Positive, NotNegativeFloat, AtLeastOnePart, TwoParts, ServerGroups };

Rule RuleOf(RemoteKey key) {
    using K = RemoteKey;
    switch (key) {
        case K::ab_test_name:
        case K::ab_test_group:
        case K::more_game_android_url:
        case K::more_game_ios_url:
        case K::show_answer_hint_time_new:
        case K::cmp_tcf_days:
            return Rule::Any;
        case K::revenue_threshold: return Rule::NotNegativeFloat;
        case K::free_coins_count: return Rule::Positive;
        case K::ad_inter_placements_off: return Rule::AtLeastOnePart;
        case K::rate_us_counts:
        case K::coins_chest_new:
            return Rule::TwoParts;
        case K::classic_server_groups: return Rule::ServerGroups;
        default: return Rule::NotNegative;
    }
}

void CheckKey(RemoteKey key, const RemoteConfigValue& value, const Service& service) {
    const std::string name = value.Key();
    const bool valid = value.IsRemoteValid();
    const auto remote = service.GetString(name);
    if (value.IsInt()) {
        const std::int32_t read = value.GetInt(false);
        const std::int32_t fallback = value.GetInt(true);
        if (!valid || !remote) {
            FUZZ_CHECK(read == fallback, name + ": a value that may not be used is not the default");
        } else {
            FUZZ_CHECK(service.GetLong(name) == std::optional<std::int64_t>(read), name + ": not the remote value");
        }
        if (RuleOf(key) == Rule::NotNegative) FUZZ_CHECK(read >= 0, name + " reads negative");
        if (RuleOf(key) == Rule::Positive) FUZZ_CHECK(read > 0, name + " reads 0 or less");
    } else if (value.IsFloat()) {
        const float read = value.GetFloat(false);
        FUZZ_CHECK(std::isfinite(read), name + " reads a float that is not finite");
        if (!valid || !remote) FUZZ_CHECK(read == value.GetFloat(true), name + ": not the default");
        if (RuleOf(key) == Rule::NotNegativeFloat) FUZZ_CHECK(read >= 0.0f, name + " reads negative");
    } else {
        FUZZ_CHECK(value.IsString(), name + " has no type");
        const std::string read = value.GetString(false);
        if (!valid || !remote) FUZZ_CHECK(read == value.GetString(true), name + ": not the default");
        else FUZZ_CHECK(read == *remote, name + ": not the remote text");
        if (!value.IsCouldBeEmpty()) FUZZ_CHECK(!read.empty(), name + " reads empty");
        if (RuleOf(key) == Rule::TwoParts)
            FUZZ_CHECK(read.find(',') != std::string::npos, name + " reads a list without two parts");
        if (RuleOf(key) == Rule::ServerGroups)
            FUZZ_CHECK(lm::RemoteValueValidators::ParseJsonAs<LanguageServerGroups>(read).has_value(),
                       name + " reads a text that is not a table of groups");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    static const auto service = std::make_shared<Service>();
    static auto* platform = [] {
        auto* p = new lm::FirebaseRemoteConfigPlatform<RemoteKey>(service, nullptr);
        // The table and the native getters only: no start-up, fetch or activation.
        p->lm::ARemoteConfigPlatform<RemoteKey>::Initialize(Client::RemoteConfig::RemoteInfo::defaults());
        return p;
    }();

    const auto& table = platform->Table();
    std::vector<RemoteKey> keys;
    for (const auto& [key, value] : table) keys.push_back(key);
    service->values.clear();
    for (const auto record : lmfuzz::Split(lmfuzz::AsText(data, size), '\0')) {
        if (record.empty()) continue;
        const RemoteKey key = keys[static_cast<unsigned char>(record.front()) % keys.size()];
        service->values[table.at(key).Key()] = std::string(record.substr(1));
    }

    for (const auto& [key, value] : table) CheckKey(key, value, *service);

    // The game's readers of those values.
    const std::string chest = table.at(RemoteKey::coins_chest_new).GetString(false);
    if (const auto range = Client::AppData::ParseCoinRange(chest))
        FUZZ_CHECK(0 <= range->first && range->first <= range->second,
                   "a coin range that is negative or out of order: " + chest);
    const auto groups = lm::RemoteValueValidators::ParseJsonAs<LanguageServerGroups>(
        table.at(RemoteKey::classic_server_groups).GetString(false));
    for (int language : {Client::AppData::EnglishLanguage, 14, 30}) {
        const std::string group =
            Client::FileManager::ScriptablePaths::PickServerGroup(groups ? groups->Groups : std::map<int, std::string>{},
                                                                  language);
        FUZZ_CHECK(Client::FileManager::ScriptablePaths::IsValidServerGroup(group),
                   "a server group that may not go into a path: " + group);
    }
    return 0;
}
