// The A/B bookkeeping after a fetch and the rating-prompt schedule.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/RemoteInfo.h"

namespace {
using Client::AppData;
using Client::RemoteConfig::RemoteInfo;
using lmtest::RecordingGameAnalytics;
using Strings = std::vector<std::string>;

// CheckAb keeps the assignment it last reported under these two keys. The tests write them to fake
// an earlier report and read them back to see what was stored.
constexpr const char* kNameOverride = "remote_ab_test_name";
constexpr const char* kGroupOverride = "remote_ab_test_group";

// Asking HasKey first keeps a missing key (nullopt) apart from a key that holds an empty text.
std::optional<std::string> Stored(engine::PrefsStore& store, const char* key) {
    if (!store.HasKey(key)) return std::nullopt;
    return store.GetString(key);
}

TEST(CheckAb, ANewAssignmentIsRecordedReportedAndFlushedOnce) {
    lmtest::TempDir dir;
    // The prefs sit in a file of the temporary directory, so that a second connection can open the
    // same file further down.
    engine::PlayerPrefs::Open(dir / "prefs.db");
    auto service = lmtest::StartGameRemote({{"ab_test_name", "price_test"}, {"ab_test_group", "b"}});
    auto analytics = RecordingGameAnalytics::Install();

    // The service already holds a complete assignment here, so the silence can come only from the
    // false argument.
    RemoteInfo::CheckAb(false);
    EXPECT_TRUE(analytics->calls.empty()) << "nothing without a successful fetch";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kNameOverride));

    RemoteInfo::CheckAb(true);
    // The whole list is compared, so the order counts too: both user properties are set before the
    // event. One report makes three calls, which is where the 3 and the 6 below come from.
    EXPECT_EQ(analytics->calls, (Strings{"property ab_test_name=price_test", "property ab_group_name=b",
                                         "ab_test price_test/b"}));
    {
        // Another connection sees the overrides: the store was flushed.
        engine::PrefsStore disk(dir / "prefs.db");
        EXPECT_EQ(Stored(disk, kNameOverride), "price_test");
        EXPECT_EQ(Stored(disk, kGroupOverride), "b");
    }

    // The same assignment fetched again is not reported again.
    RemoteInfo::CheckAb(true);
    EXPECT_EQ(analytics->calls.size(), 3u);

    // A new group is.
    service->active["ab_test_group"] = "c";
    // The test name is unchanged, so a different group alone must be enough for a second report: 3
    // calls before, 6 after.
    RemoteInfo::CheckAb(true);
    EXPECT_EQ(analytics->calls.size(), 6u);
    EXPECT_EQ(analytics->calls.back(), "ab_test price_test/c");
    EXPECT_EQ(engine::PlayerPrefs::GetString(kGroupOverride), "c");
}

TEST(CheckAb, WhatCountsAsRecordedBefore) {
    auto service = lmtest::StartGameRemote();
    auto analytics = RecordingGameAnalytics::Install();
    struct Case {
        const char* what;
        // In all four fields nullopt leaves the key out altogether, while "" is a value that is
        // present but empty.
        std::optional<std::string> fetchedName, fetchedGroup;
        std::optional<std::string> storedName, storedGroup;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"no test at all", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
        {"an empty name", "", "a", std::nullopt, std::nullopt, false},
        {"an empty group", "t", "", std::nullopt, std::nullopt, false},
        {"first assignment", "t", "a", std::nullopt, std::nullopt, true},
        {"recorded before", "t", "a", "t", "a", false},
        {"only the name recorded", "t", "a", "t", std::nullopt, true},
        {"only the group recorded", "t", "a", std::nullopt, "a", true},
        {"another test", "u", "a", "t", "a", true},
        {"another group", "t", "b", "t", "a", true},
    };
    for (const auto& c : cases) {
        // One service, one prefs store and one recorder serve all the cases, so fetched values,
        // stored overrides and recorded calls are reset before each. A leftover override would
        // turn a later first assignment into a known one.
        service->active.clear();
        if (c.fetchedName) service->active["ab_test_name"] = *c.fetchedName;
        if (c.fetchedGroup) service->active["ab_test_group"] = *c.fetchedGroup;
        engine::PlayerPrefs::DeleteKey(kNameOverride);
        engine::PlayerPrefs::DeleteKey(kGroupOverride);
        if (c.storedName) engine::PlayerPrefs::SetString(kNameOverride, *c.storedName);
        if (c.storedGroup) engine::PlayerPrefs::SetString(kGroupOverride, *c.storedGroup);
        analytics->calls.clear();

        RemoteInfo::CheckAb(true);

        if (c.reported) {
            // Both dereferences rely on the table: a case marked as reported has to give a fetched
            // name and a fetched group.
            const std::string name = *c.fetchedName, group = *c.fetchedGroup;
            EXPECT_EQ(analytics->calls, (Strings{"property ab_test_name=" + name, "property ab_group_name=" + group,
                                                 "ab_test " + name + "/" + group}))
                << c.what;
            EXPECT_EQ(engine::PlayerPrefs::GetString(kNameOverride), name) << c.what;
            EXPECT_EQ(engine::PlayerPrefs::GetString(kGroupOverride), group) << c.what;
        } else {
            EXPECT_TRUE(analytics->calls.empty()) << c.what;
            // Without a report the stored name stays as it was: still there for "recorded before",
            // still absent when the fetched assignment is missing or half empty.
            EXPECT_EQ(engine::PlayerPrefs::HasKey(kNameOverride), c.storedName.has_value()) << c.what;
        }
    }
}

TEST(RateDialog, ScheduleFromTheRemoteCounts) {
    auto service = lmtest::StartGameRemote();
    struct Case {
        std::optional<std::string> counts;  // nullopt: the default "10,30,50,70,100"
        int completed;
        bool submitted;
        bool expected;
    };
    // The dialog is due when the completed count equals an entry of the schedule. Entries that are
    // not numbers are skipped without ending the list, so "10,x,30" still matches 30. Spaces
    // around a number and empty entries do no harm either, as " 15 , 25" at 25 and "5,,7" at 7
    // show. With "abc,def" no entry is left to match.
    const std::vector<Case> cases = {
        {std::nullopt, 10, false, true},   {std::nullopt, 30, false, true},  {std::nullopt, 50, false, true},
        {std::nullopt, 70, false, true},   {std::nullopt, 100, false, true}, {std::nullopt, 0, false, false},
        {std::nullopt, 11, false, false},  {std::nullopt, 99, false, false}, {std::nullopt, 10, true, false},
        {std::nullopt, 100, true, false},  {"10,x,30", 10, false, true},     {"10,x,30", 30, false, true},
        {"10,x,30", 20, false, false},     {" 15 , 25", 25, false, true},    {"5,,7", 7, false, true},
        {"", 10, false, true},  // an empty fetched schedule is refused: the default applies
        {"abc,def", 10, false, false},
    };
    for (const auto& c : cases) {
        service->active.clear();
        if (c.counts) service->active["rate_us_counts"] = *c.counts;
        // A submitted rating wins over the schedule: 10 and 100 are both listed in the default,
        // yet the answer is no.
        AppData::SetRateUsSubmitted(c.submitted);
        AppData::SetClassicGamesEnded(c.completed);
        EXPECT_EQ(RemoteInfo::IsTimeForRateDialog(), c.expected)
            << (c.counts ? *c.counts : "default") << " at " << c.completed << (c.submitted ? " (rated)" : "");
    }
}

// Ten completed games would match the default schedule, so the no comes from the configuration not
// being started.
TEST(RateDialog, BeforeRemoteConfigurationStartsTheAnswerIsNo) {
    AppData::SetClassicGamesEnded(10);
    EXPECT_FALSE(RemoteInfo::IsTimeForRateDialog());
}

}  // namespace
