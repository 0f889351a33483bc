/*
 * Checks the game's remote configuration keys against one expected table that gives the name,
 * type, default and sample fetched values of each key. The table is first compared with the
 * enumeration and the game's defaults, then fed through a fake service and the manager to see
 * which fetched values replace a default. There the service is registered before the manager is
 * initialized, and frames have to run before values are read. A last test skips the service and
 * puts single texts into copies of the default entries, to pin down what the text validators let
 * through.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../services/remoteconfig/FakeRemoteConfigService.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "support/TestEnv.h"

namespace {
using Client::RemoteConfig::RemoteInfo;
using lm::RemoteKey;
using Manager = lm::RemoteConfigManager<RemoteKey>;

// Values of all types are written as text here and parsed by the type letter when they are
// compared, so an 'i' or 'f' row needs text that std::stoi or std::stof can read.
struct Row {
    const char* name;
    char type;  // 'i' int, 'f' float, 's' text
    std::string def;
    // It is nullopt where the table has no refused value to offer, and the refused run then sends
    // nothing for the key.
    std::optional<std::string> rejected;  // a fetched value the key refuses
    std::string accepted;                 // a fetched value the key takes
};

// The two addresses come from RemoteInfo itself, so a changed address needs no edit here, and the
// rows check that the defaults use these constants.
const std::string kAndroidUrl = RemoteInfo::MoreGamesAndroidUrl;
const std::string kIosUrl = RemoteInfo::MoreGamesIosUrl;

// The game's key table, in enumeration order.
const std::vector<Row>& Rows() {
    // The position of a row is part of the check: row i has to describe the enumerator with value
    // i, so a key inserted in the middle needs its row at the same place. The table is built at
    // the first call.
    static const std::vector<Row> rows = {
        {"ads_on_banners", 'i', "1", "-1", "7"},
        {"ad_inter_placements_off", 's', "", std::nullopt, "level_start,main"},
        {"inter_delay", 'i', "60", "-1", "7"},
        {"inter_start", 'i', "2", "-1", "7"},
        {"reward_inter_delay", 'i', "1", "-1", "7"},
        {"ab_test_name", 's', "", std::nullopt, "test_a"},
        {"ab_test_group", 's', "", std::nullopt, "group_b"},
        {"revenue_threshold", 'f', "0.004", "-0.5", "0.01"},
        {"bonus_gift_enabled", 'i', "1", "-1", "7"},
        {"count_shop_rewards", 'i', "5", "-1", "7"},
        {"cpe_n_all", 'i', "30", "-1", "7"},
        {"inter_delay_special", 'i', "30", "-1", "7"},
        {"days_of_special_inter_delay", 'i', "0", "-1", "7"},
        {"more_game_android_url", 's', kAndroidUrl, "", "https://a.example/more"},
        {"more_game_ios_url", 's', kIosUrl, "", "https://i.example/more"},
        {"music", 'i', "1", "-1", "7"},
        {"sounds", 'i', "1", "-1", "7"},
        {"rate_us_counts", 's', "10,30,50,70,100", "", "5,15"},
        {"settings_inter", 'i', "0", "-1", "7"},
        {"time_reward_inter_delay", 'i', "0", "-1", "7"},
        {"vibration", 'i', "1", "-1", "7"},
        {"free_coins_count", 'i', "30", "0", "7"},
        {"special_gift_enable", 'i', "1", "-1", "7"},
        {"free_coins", 'i', "1", "-1", "7"},
        {"show_answer_hint_level", 'i', "3", "-1", "7"},
        {"show_answer_hint_time_new", 's', "1-10,2-20", "", "1-5"},
        {"classic_server_groups", 's', R"({"10":"s"})", R"({"ten":"s"})", R"({"10":"s","14":"t"})"},
        {"hint_cost", 'i', "10", "-1", "7"},
        {"skip_cost", 'i', "70", "-1", "7"},
        {"coins_count", 'i', "50", "-1", "7"},
        {"feed_time", 'i', "12", "-1", "7"},
        {"bone_level", 'i', "5", "-1", "7"},
        {"pet_active_after_level", 'i', "5", "-1", "7"},
        {"bones_for_feed", 'i', "4", "-1", "7"},
        {"bonus_gift_count", 'i', "20", "-1", "7"},
        {"special_gift_reward_min", 'i', "5", "-1", "7"},
        {"special_gift_reward_max", 'i', "10", "-1", "7"},
        {"coins_chest_new", 's', "10,20", "25", "5,50"},
        {"not_enough_coins_reward_count", 'i', "10", "-1", "7"},
        {"tutor_on", 'i', "1", "-1", "7"},
        {"hint_tutor_show", 'i', "1", "-1", "7"},
        {"marker_tutor_show", 'i', "2", "-1", "7"},
        {"cmp_tcf_days", 'i', "-1", std::nullopt, "-7"},
    };
    return rows;
}

// Goes through the getter that matches the type and returns text, so that one comparison serves
// all three types. std::to_string writes a float with six decimals, so 0.004 becomes "0.004000".
std::string Read(RemoteKey key, char type) {
    if (type == 'i') return std::to_string(Manager::GetInt(key));
    if (type == 'f') return std::to_string(Manager::GetFloat(key));
    return Manager::GetString(key);
}

// Brings a table text into the form that Read returns: "0.01" becomes "0.010000" for a float.
// Texts stay as they are, so a JSON value is compared character by character, spacing included.
std::string Canonical(const std::string& text, char type) {
    if (type == 'i') return std::to_string(std::stoi(text));
    if (type == 'f') return std::to_string(std::stof(text));
    return text;
}

TEST(RemoteKeyTable, EveryKeyInOrderWithItsTypeAndDefault) {
    const auto& rows = Rows();
    // The enumeration, the expected rows and the defaults must agree in size. With equal sizes, a
    // loop over the rows that finds a distinct key for each of them covers the whole enumeration,
    // so a new key fails here until its row is added and the three counts are raised.
    ASSERT_EQ(engine::EnumCount<RemoteKey>(), 43u);
    ASSERT_EQ(rows.size(), 43u);
    const auto& table = RemoteInfo::defaults();
    ASSERT_EQ(table.size(), 43u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto key = engine::EnumParse<RemoteKey>(rows[i].name);
        // This has to be fatal, because the parsed key is dereferenced on the next line.
        ASSERT_TRUE(key) << rows[i].name;
        EXPECT_EQ(static_cast<std::size_t>(*key), i) << rows[i].name;
        const auto& value = table.at(*key);
        EXPECT_EQ(value.Key(), rows[i].name);
        switch (rows[i].type) {
            case 'i':
                // The type is asserted before the typed getter is used, so a key of the wrong type
                // ends the test with its name in the message.
                ASSERT_TRUE(value.IsInt()) << rows[i].name;
                EXPECT_EQ(value.GetInt(true), std::stoi(rows[i].def)) << rows[i].name;
                break;
            case 'f':
                ASSERT_TRUE(value.IsFloat()) << rows[i].name;
                // Both sides come from decimal text such as "0.004", which has no exact binary
                // form, so the comparison allows a few units in the last place.
                EXPECT_FLOAT_EQ(value.GetFloat(true), std::stof(rows[i].def)) << rows[i].name;
                break;
            // Takes the 's' rows, and with them any letter other than 'i' and 'f'.
            default:
                ASSERT_TRUE(value.IsString()) << rows[i].name;
                EXPECT_EQ(value.GetString(true), rows[i].def) << rows[i].name;
        }
    }
    // Only the placements key allows an empty text by its flag; the two empty
    // A/B defaults allow it through their empty default.
    for (auto key : {RemoteKey::ad_inter_placements_off, RemoteKey::ab_test_name, RemoteKey::ab_test_group})
        EXPECT_TRUE(table.at(key).IsCouldBeEmpty()) << engine::EnumName(key);
    // The counterpart: this key has a non-empty default and does not allow an empty text, which is
    // why its row lists "" as the refused value.
    EXPECT_FALSE(table.at(RemoteKey::rate_us_counts).IsCouldBeEmpty());
}

// Every key fetched at once, through the facade and the device back end:
// refused values leave the defaults, accepted ones are read.
class RemoteKeyFetch : public ::testing::TestWithParam<bool> {};

TEST_P(RemoteKeyFetch, ValidatorsDecideWhatAFetchedValueDoes) {
    // The parameter picks the run: true sends the refused values, false the accepted ones.
    const bool refused = GetParam();
    auto service = std::make_shared<lmtest::FakeRemoteConfigService>();
    for (const auto& row : Rows()) {
        // Keys without a refused value are left off the server in this run. They too must read as
        // their defaults, so the check below needs no special case for them.
        if (refused && row.rejected) service->server[row.name] = *row.rejected;
        if (!refused) service->server[row.name] = row.accepted;
    }
    lm::RemoteConfigServices::Register(service, nullptr);
    Manager::Initialize(RemoteInfo::defaults());
    lmtest::RunFrames(2);
    // Without this check the refused run would prove nothing: if no fetch had happened, all keys
    // would show their defaults as well.
    ASSERT_TRUE(Manager::FetchedAndActivated());

    for (const auto& row : Rows()) {
        const auto key = *engine::EnumParse<RemoteKey>(row.name);
        // For inter_delay the refused run sends "-1" and still expects the default "60", while the
        // accepted run sends "7" and expects "7".
        const std::string expected = refused ? Canonical(row.def, row.type) : Canonical(row.accepted, row.type);
        EXPECT_EQ(Read(key, row.type), expected) << row.name;
    }
    if (!refused) {
        // Only the accepted run sends the two-entry JSON. Reading it as a class shows that the
        // text keys "10" and "14" arrive as the integers 10 and 14.
        auto groups = Manager::GetClass<Client::RemoteConfig::LanguageServerGroups>(RemoteKey::classic_server_groups);
        ASSERT_TRUE(groups);
        EXPECT_EQ(groups->Groups, (std::map<int, std::string>{{10, "s"}, {14, "t"}}));
    }
}

// The generator turns the flag into a readable suffix, so a failure names the run as Refused or
// Accepted instead of by an index.
INSTANTIATE_TEST_SUITE_P(RemoteKeyTable, RemoteKeyFetch, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Refused" : "Accepted"; });

TEST(RemoteKeyTable, TextValidatorsOfTheGame) {
    // Fetched texts read through copies of the table's entries.
    struct C {
        RemoteKey key;
        std::string remote;
        bool valid;
    };
    // The cases mark how far the validators look. For coins_chest_new a comma is enough, even with
    // nothing after it: "25" fails and "25," passes. A rate_us_counts text passes with a bad entry
    // in the middle. The server groups must be a JSON object with number keys and text values, and
    // an empty object is accepted.
    const std::vector<C> cases = {
        {RemoteKey::classic_server_groups, "null", false},
        {RemoteKey::classic_server_groups, "[1,2]", false},
        {RemoteKey::classic_server_groups, "{10:", false},
        {RemoteKey::classic_server_groups, R"({"10":5})", false},
        {RemoteKey::classic_server_groups, R"({"":"s"})", false},
        {RemoteKey::classic_server_groups, "{}", true},
        {RemoteKey::coins_chest_new, "25", false},
        {RemoteKey::coins_chest_new, "25,", true},
        {RemoteKey::rate_us_counts, "10,x,30", true},
        {RemoteKey::ad_inter_placements_off, "", true},
        {RemoteKey::ad_inter_placements_off, "main", true},
        {RemoteKey::ab_test_name, "", true},
        {RemoteKey::show_answer_hint_time_new, "anything", true},
    };
    for (const auto& c : cases) {
        // The entry is copied on purpose: the readers below are attached to the copy, and the
        // shared defaults keep their state for the other cases and tests.
        lm::RemoteConfigValue value = RemoteInfo::defaults().at(c.key);
        const std::string remote = c.remote;
        // The integer and float readers report that nothing can be read, so the verdict rests on
        // the text reader alone. That reader captures its text by value and so does not depend on
        // the loop variable.
        value.InitializeNative([] { return lm::RemoteRead<std::int64_t>::Unreadable(); },
                               [] { return lm::RemoteRead<double>::Unreadable(); },
                               [remote] { return lm::RemoteRead<std::string>::Of(remote); });
        EXPECT_EQ(value.IsRemoteValid(), c.valid) << engine::EnumName(c.key) << " " << c.remote;
    }
}

}  // namespace
