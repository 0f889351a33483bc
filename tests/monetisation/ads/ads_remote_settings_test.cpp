// The ads module's remote keys with their defaults, the mediator rules and
// the Audience Network data-processing option.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../../services/remoteconfig/FakeRemoteConfigService.h"
#include "engine/sdk/AudienceNetworkStandIn.h"
#include "engine/sdk/StandInLog.h"
#include "monetisation/ads/AdSettings.h"
#include "monetisation/ads/AdsManagerHelper.h"
#include "monetisation/ads/AdsRemoteInfo.h"
#include "monetisation/ads/AdsRemoteKey.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "support/TestEnv.h"

namespace {
using lm::AdsRemoteKey;
using lm::MediatorTypes;
using AdsRemote = lm::RemoteConfigManager<AdsRemoteKey>;
using Rules = std::map<std::string, std::string>;

// One row for the mediator choice: the rules, the attribution network and the mediators expected.
// The network's own entry is tried first, then the entry named default, and max is the last
// resort. The remote settings tests further down read such rules from the configuration, where
// text that can't be read as a map gives way to the built-in value.
struct RulesCase {
    const char* name;
    // No rules and an empty map are separate inputs, and both must end in max.
    std::optional<Rules> rules;
    std::optional<std::string> network;
    // Compared as a list, so the order counts: all stands for max first, then ironsource.
    std::vector<MediatorTypes> expected;
};

class MediatorRules : public ::testing::TestWithParam<RulesCase> {};

TEST_P(MediatorRules, PicksTheNetworksEntryThenTheDefaultThenMax) {
    const RulesCase& c = GetParam();
    EXPECT_EQ(lm::AdsManagerHelper::GetMediatorsListByCurrentAttributionNetwork(c.rules, c.network), c.expected);
}

// The two entries name different mediators, so the answer shows which of them was used.
const Rules kSplit{{"Applovin", "max"}, {"default", "ironsource"}};

// Mediator names are matched by case. For Organic, MAX is not a member, so the default ironsource
// is taken; when the default is spelled Ironsource it fails as well, and max is left.
INSTANTIATE_TEST_SUITE_P(
    Table, MediatorRules,
    ::testing::Values(
        RulesCase{"OwnEntry", kSplit, "Applovin", {MediatorTypes::max}},
        RulesCase{"OtherNetworkTakesTheDefault", kSplit, "Organic", {MediatorTypes::ironsource}},
        RulesCase{"NoNetworkTakesTheDefault", kSplit, std::nullopt, {MediatorTypes::ironsource}},
        RulesCase{"AllByDefault", Rules{{"default", "all"}}, "Organic", {MediatorTypes::max, MediatorTypes::ironsource}},
        RulesCase{"AllForTheNetwork", Rules{{"Organic", "all"}, {"default", "ironsource"}}, "Organic",
                  {MediatorTypes::max, MediatorTypes::ironsource}},
        RulesCase{"UnusableEntryFallsToTheDefault", Rules{{"Organic", "MAX"}, {"default", "ironsource"}}, "Organic",
                  {MediatorTypes::ironsource}},
        RulesCase{"NoMemberNamedAtAll", Rules{{"Organic", "MAX"}, {"default", "Ironsource"}}, "Organic",
                  {MediatorTypes::max}},
        RulesCase{"NoRules", std::nullopt, "", {MediatorTypes::max}},
        RulesCase{"EmptyRules", Rules{}, "", {MediatorTypes::max}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsRemoteSettings, TheKeysReadTheirDefaultsUntilValidRemoteValuesArrive) {
    const auto& table = lm::AdsRemoteInfo::defaults();
    ASSERT_EQ(table.size(), 3u);
    // Each default carries its key as text, which has to match the name of the enum member it is
    // stored under.
    for (const auto& [key, value] : table) EXPECT_EQ(value.Key(), engine::EnumName(key));

    // The service holds no server values here, so the reads below can give only the defaults.
    auto service = std::make_shared<lmtest::FakeRemoteConfigService>();
    lm::RemoteConfigServices::Register(service, nullptr);
    AdsRemote::Initialize(lm::AdsRemoteInfo::defaults());
    lmtest::RunFrames(2);
    ASSERT_TRUE(AdsRemote::IsInitialized());
    EXPECT_EQ(AdsRemote::GetInt(AdsRemoteKey::crosspromo_close_timeout), 3);
    EXPECT_EQ(AdsRemote::GetString(AdsRemoteKey::admob_multiplier_config), R"({"high":0,"mid":0,"low":0})");
    EXPECT_EQ(AdsRemote::GetString(AdsRemoteKey::ad_mediators_rules),
              R"({ "ironSource": "ironsource", "Applovin": "max", "default": "max" })");
    // The same text read as a map. The keys are networks and the values mediators, so ironSource
    // and ironsource differ in case on purpose of the lookup.
    EXPECT_EQ(AdsRemote::GetClass<Rules>(AdsRemoteKey::ad_mediators_rules),
              (Rules{{"ironSource", "ironsource"}, {"Applovin", "max"}, {"default", "max"}}));
}

TEST(AdsRemoteSettings, MediatorRulesThatAreNotATextMapReadAsTheDefault) {
    auto service = std::make_shared<lmtest::FakeRemoteConfigService>();
    // The rules are valid JSON, but 3 is a number where text is needed. The other key is sound,
    // and its 7 shows that one bad value does not discard the rest.
    service->server = {{"ad_mediators_rules", R"({"default": 3})"}, {"crosspromo_close_timeout", "7"}};
    lm::RemoteConfigServices::Register(service, nullptr);
    AdsRemote::Initialize(lm::AdsRemoteInfo::defaults());
    lmtest::RunFrames(2);
    // Asserted, because without the fetched values the built-in default would satisfy the last
    // check by itself.
    ASSERT_TRUE(AdsRemote::FetchedAndActivated());
    EXPECT_EQ(AdsRemote::GetInt(AdsRemoteKey::crosspromo_close_timeout), 7);
    EXPECT_EQ(AdsRemote::GetClass<Rules>(AdsRemoteKey::ad_mediators_rules)->at("default"), "max");
}

TEST(AdSettings, TheDataProcessingOptionReachesTheAudienceNetworkStandIn) {
    lm::AdSettings::SetDataProcessingOptions({});
    lm::AdSettings::SetDataProcessingOptions({"LDU"}, 1, 1000);
    lm::AdSettings::SetAdvertiserTrackingEnabled(true);
    const auto log = engine::sdk::StandInLog::Read(engine::sdk::audience_network::kLogFile);
    // Three calls but two lines: the tracking setting writes nothing to this log.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["op"], "set_data_processing_options");
    EXPECT_TRUE(log[0]["options"].empty());
    // Options given alone must leave the country out of the entry, not write it as zero.
    EXPECT_FALSE(log[0].contains("country"));
    EXPECT_EQ(log[1]["options"], engine::sdk::OrderedJson::array({"LDU"}));
    EXPECT_EQ(log[1]["country"], 1);
    EXPECT_EQ(log[1]["state"], 1000);
}

}  // namespace
