/*
 * Builds the table of remote defaults once, naming each value after its enum member so that key
 * and remote name cannot drift apart.
 */
#include "monetisation/ads/AdsRemoteInfo.h"

#include <cstdint>
#include <string>

#include "services/remoteconfig/RemoteValueValidators.h"

namespace lm {
namespace {

// Accepts only JSON that reads as a map of text to text, the shape the mediator rules are looked
// up in.
bool IsTextMap(const RemoteConfigValue& v) {
    return RemoteValueValidators::IsValidJson<std::map<std::string, std::string>>(v);
}

std::map<AdsRemoteKey, RemoteConfigValue> Build() {
    std::map<AdsRemoteKey, RemoteConfigValue> table;
    auto add = [&table](AdsRemoteKey key, RemoteDefault def, RemoteConfigValue::Validator validator = {}) {
        // emplace keeps the first entry, so a second add of the same key would be silently
        // ignored.
        table.emplace(key, RemoteConfigValue(std::move(def), engine::EnumNameString(key), std::move(validator)));
    };
    add(AdsRemoteKey::admob_multiplier_config, std::string(R"({"high":0,"mid":0,"low":0})"));
    add(AdsRemoteKey::ad_mediators_rules,
        std::string(R"({ "ironSource": "ironsource", "Applovin": "max", "default": "max" })"), IsTextMap);
    add(AdsRemoteKey::crosspromo_close_timeout, std::int32_t{3});
    return table;
}

}  // namespace

const std::map<AdsRemoteKey, RemoteConfigValue>& AdsRemoteInfo::defaults() {
    static const std::map<AdsRemoteKey, RemoteConfigValue> table = Build();
    return table;
}

}  // namespace lm
