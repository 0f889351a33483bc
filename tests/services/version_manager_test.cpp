/*
 * Checks how VersionManager keeps the install version, the current version and the first-open time
 * in PlayerPrefs. A parameterised test runs Initialize for first and later starts under a fixed
 * clock, and compares both the manager's answers and the stored keys. The remaining tests read
 * without calling Initialize, to pin down what missing or unreadable keys give. They need
 * preferences that do not yet hold the version keys.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "runtime/DateTime.h"
#include "services/VersionManager.h"

namespace {
using engine::PlayerPrefs;
using lm::DateTime;
using lm::VersionManager;
using namespace std::chrono_literals;

const engine::Clock::TimePoint kStart = engine::Clock::TimePoint(1'735'689'600s);  // 2025-01-01 00:00 UTC

// One start-up and its outcome. In the rows below a user counts as new when the install version
// equals the current version.
struct VersionCase {
    const char* name;
    bool earlierStart;  // a start with version 1 already ran on this device
    int newVersion;
    bool isOldUser;
    int install;
    int current;
    bool newUser;
};

// GoogleTest finds this overload by argument type and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionTable : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTable, InitializeRecordsInstallOnceAndCurrentAlways) {
    const auto& c = GetParam();
    engine::Clock::SetFixed(kStart);
    const DateTime firstOpen = DateTime::Now();
    // Writes the keys of an earlier start by hand, so that Initialize is the only manager call
    // that can change them.
    if (c.earlierStart) {
        PlayerPrefs::SetInt("app_version_install", 1);
        PlayerPrefs::SetInt("app_version_current", 1);
        PlayerPrefs::SetString("first_open_time", std::to_string(firstOpen.ToBinary()));
        // Three days pass, so an Initialize that rewrote the first-open time would store a
        // different value and fail below.
        engine::Clock::Advance(3 * 24 * 3600.0);
    }

    VersionManager::Initialize(c.newVersion, c.isOldUser);

    EXPECT_EQ(VersionManager::VersionInstall(), c.install);
    EXPECT_EQ(VersionManager::VersionCurrent(), c.current);
    EXPECT_EQ(VersionManager::IsNewUser(), c.newUser);
    EXPECT_EQ(PlayerPrefs::GetInt("app_version_install"), c.install);
    EXPECT_EQ(PlayerPrefs::GetInt("app_version_current"), c.current);
    // The first-open time is the first start's, in the binary date form.
    EXPECT_EQ(PlayerPrefs::GetString("first_open_time"), std::to_string(firstOpen.ToBinary()));
    EXPECT_EQ(VersionManager::InstallDateTime(), firstOpen);
}

// On a first start the install version is the new version, unless the user is flagged as old: then
// it is 1, so version 2 gives install 1, current 2 and not new. On a later start the stored
// install version 1 stays whatever the flag says, and only the current version follows. The names
// double as test names, so they must be alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    VersionManager, VersionTable,
    ::testing::Values(VersionCase{"FirstStart", false, 1, false, 1, 1, true},
                      VersionCase{"LaterStartWithANewVersion", true, 2, false, 1, 2, false},
                      VersionCase{"LaterStartSameVersion", true, 1, true, 1, 1, true},
                      VersionCase{"FirstStartOfAnOldUser", false, 2, true, 1, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The fallback of 1 exists only in the answer. Reading must leave the keys absent, so that a later
// check for a stored version is not misled.
TEST(VersionManager, UnstoredVersionsReadAsOneWithoutWriting) {
    EXPECT_EQ(VersionManager::VersionThresholdSteps(), 1);
    EXPECT_EQ(VersionManager::VersionCurrent(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("app_version_threshold_steps"));
    EXPECT_FALSE(PlayerPrefs::HasKey("app_version_current"));

    VersionManager::SetThresholdStepsVersion(4);
    EXPECT_EQ(VersionManager::VersionThresholdSteps(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("app_version_threshold_steps"), 4);
}

TEST(VersionManager, AMissingFirstOpenTimeIsNowAndStaysThatTime) {
    engine::Clock::SetFixed(kStart);
    const DateTime now = DateTime::Now();
    EXPECT_EQ(VersionManager::InstallDateTime(), now);
    EXPECT_EQ(PlayerPrefs::GetString("first_open_time"), std::to_string(now.ToBinary()));
    // A minute later the answer is unchanged, because the first read stored its time under the
    // key.
    engine::Clock::Advance(60.0);
    EXPECT_EQ(VersionManager::InstallDateTime(), now);
    EXPECT_EQ(DateTime::FromBinary(std::stoll(PlayerPrefs::GetString("first_open_time"))), now);
}

// Unreadable text is answered with the current time but left in place, unlike a missing key, which
// is filled in.
TEST(VersionManager, AStoredFirstOpenTimeThatIsNotADateReadsAsNow) {
    engine::Clock::SetFixed(kStart);
    PlayerPrefs::SetString("first_open_time", "garbage");
    EXPECT_EQ(VersionManager::InstallDateTime(), DateTime::Now());
    EXPECT_EQ(PlayerPrefs::GetString("first_open_time"), "garbage");
}

}  // namespace
