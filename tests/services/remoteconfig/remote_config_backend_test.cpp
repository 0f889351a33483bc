/*
 * Runs the device back end against a scripted service, and the mockup back end on its defaults
 * alone, and checks which events they raise, in what order, and what the typed getters then
 * return. A test fills the fake's values, calls Initialize and runs frames, because fetch and
 * activation results are applied when a frame runs. Outcome flags and events are static on the
 * shared base, so they are read through Shared and not through the back end object. The
 * expectations count on that state and PlayerPrefs being blank when a test begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeRemoteConfigService.h"
#include "TestKeys.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigPlatform.h"
#include "services/remoteconfig/backend/MockupRemoteConfigPlatform.h"
#include "support/TestEnv.h"

namespace {
using engine::PlayerPrefs;
using lm::RemoteFetchStatus;
using lmtest::FakeRemoteConfigService;
using lmtest::TestKey;
using Device = lm::FirebaseRemoteConfigPlatform<TestKey>;
using Shared = lm::ARemoteConfigPlatform<>;
using Lines = std::vector<std::string>;

// Turns the four shared events into text such as "cache:0", so one comparison checks which were
// raised, with what value and in what order. The handlers capture this, so a log must stay at its
// address while they are connected.
struct EventLog {
    Lines lines;
    engine::ConnectionSet connections;
    EventLog() {
        connections += Shared::OnInitializeComplete.Connect([this](bool v) { Add("init", v); });
        connections += Shared::OnSetDefaultValues.Connect([this](bool v) { Add("defaults", v); });
        connections += Shared::OnCacheActivate.Connect([this](bool v) { Add("cache", v); });
        connections += Shared::OnFetchComplete.Connect([this](bool v) { Add("fetch", v); });
    }
    void Add(const char* what, bool v) { lines.push_back(std::string(what) + ":" + (v ? "1" : "0")); }
};

// GoogleTest builds a new fixture for each test, so the log is subscribed before the body creates
// a Device and also sees the events raised inside Initialize.
class DeviceBackEnd : public ::testing::Test {
protected:
    std::shared_ptr<FakeRemoteConfigService> service = std::make_shared<FakeRemoteConfigService>();
    EventLog log;
};

TEST_F(DeviceBackEnd, FirstRunServesDefaultsUntilTheFetchIsActivated) {
    service->server = {{"coins", "75"}, {"title", "remote"}};
    Device p(service, nullptr);
    p.Initialize(lmtest::TestTable());

    // cache:0 comes without a call to the service: no local_first_fetch mark is stored, so no
    // cache activation is tried and activateCalls stays 0.
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1", "cache:0"}));
    EXPECT_EQ(service->lastCacheExpiration, std::chrono::seconds(0));
    EXPECT_EQ(service->activateCalls, 0);
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 50);

    // One frame is enough here for both the fetch and the activation that follows it. That success
    // also stores the mark which lets a later run activate its cache.
    lmtest::RunFrames(1);
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1", "cache:0", "fetch:1"}));
    EXPECT_FALSE(Shared::SettedCacheValues());
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 75);
    EXPECT_EQ(p.GetString(TestKey::title, false), "remote");
    EXPECT_EQ(PlayerPrefs::GetInt("local_first_fetch"), 1);
    EXPECT_EQ(service->fetchCalls, 1);
}

TEST_F(DeviceBackEnd, SecondRunOfflineUsesTheCachedValues) {
    // The mark makes Initialize activate what the service still holds. Once frames run, coins goes
    // from 50 to the cached 90 although the fetch failed, so a failed outcome alone does not force
    // defaults.
    PlayerPrefs::SetInt("local_first_fetch", 1);
    service->fetched = FakeRemoteConfigService::Values{{"coins", "90"}};  // fetched in the earlier run
    service->fetchResult = RemoteFetchStatus::Failure;
    Device p(service, nullptr);
    p.Initialize(lmtest::TestTable());
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 50);

    lmtest::RunFrames(3);
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1", "cache:1", "fetch:0"}));
    EXPECT_TRUE(Shared::SettedCacheValues());
    EXPECT_FALSE(Shared::FetchedAndActivated());
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 90);
}

// Pending is neither success nor failure: no fetch line is logged and the outcome stays empty,
// which is not the same as false.
TEST_F(DeviceBackEnd, APendingFetchLeavesTheOutcomeUnset) {
    service->fetchResult = RemoteFetchStatus::Pending;
    service->server = {{"coins", "75"}};
    Device p(service, nullptr);
    p.Initialize(lmtest::TestTable());
    lmtest::RunFrames(3);
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1", "cache:0"}));
    EXPECT_FALSE(Shared::FetchOutcome().has_value());
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 50);
}

// The download succeeds and the activation fails. The mark must stay unset too, so it records an
// activated fetch and not merely a finished download.
TEST_F(DeviceBackEnd, AFailedActivationIsAFailedFetch) {
    service->server = {{"coins", "75"}};
    service->activationFails = true;
    Device p(service, nullptr);
    p.Initialize(lmtest::TestTable());
    lmtest::RunFrames(3);
    EXPECT_EQ(log.lines.back(), "fetch:0");
    EXPECT_FALSE(Shared::FetchedAndActivated());
    EXPECT_NE(PlayerPrefs::GetInt("local_first_fetch"), 1);
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 50);
}

TEST_F(DeviceBackEnd, AFailedCacheActivationLeavesTheCacheUnset) {
    PlayerPrefs::SetInt("local_first_fetch", 1);  // but nothing is held to activate
    service->fetchResult = RemoteFetchStatus::Failure;
    Device p(service, nullptr);
    p.Initialize(lmtest::TestTable());
    lmtest::RunFrames(3);
    // This cache:0 reports an attempt that failed, whereas on a first run the same line is raised
    // without an attempt.
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1", "cache:0", "fetch:0"}));
    EXPECT_FALSE(Shared::SettedCacheValues());
}

TEST_F(DeviceBackEnd, CacheAndFetchCompletionsMayArriveInEitherOrder) {
    PlayerPrefs::SetInt("local_first_fetch", 1);
    service->fetched = FakeRemoteConfigService::Values{{"coins", "90"}};
    service->server = {{"coins", "91"}};
    service->delivery = FakeRemoteConfigService::Delivery::ByHand;
    Device p(service, nullptr);
    p.Initialize(lmtest::TestTable());
    // Release takes an index into held, so the size is asserted first. Once entry 1, the fetch, is
    // released and a frame has run, the activation it leads to becomes the new entry 1, while the
    // cache activation stays at 0.
    ASSERT_EQ(service->held.size(), 2u);  // cache activation, fetch

    service->Release(1);  // the fetch finishes first
    lmtest::RunFrames(1);
    ASSERT_EQ(service->held.size(), 2u);  // cache activation, activation of the fetch
    service->Release(1);
    lmtest::RunFrames(1);
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 91);
    service->Release(0);  // the late cache activation changes nothing read
    lmtest::RunFrames(1);
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1", "fetch:1", "cache:1"}));
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 91);
}

TEST_F(DeviceBackEnd, UnreadableAbsentAndOutOfRangeValuesReadAsDefaults) {
    // The fetch as a whole succeeds, so the fallback is decided value by value. 1e40 is a valid
    // double but lies above the largest float, about 3.4e38.
    service->server = {{"coins", "abc"}, {"ratio", "1e40"}, {"flag", "4294967297"}, {"payload", ""}};
    Device p(service, nullptr);
    p.Initialize(lmtest::TestTable());
    lmtest::RunFrames(2);
    ASSERT_TRUE(Shared::FetchedAndActivated());
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 50);          // not a number
    EXPECT_FLOAT_EQ(p.GetFloat(TestKey::ratio, false), 0.25f);  // beyond float
    EXPECT_EQ(p.GetInt(TestKey::flag, false), 1);            // beyond 32 bits, not its low bits (1)
    EXPECT_EQ(p.GetString(TestKey::title, false), "hello");  // absent
    EXPECT_EQ(p.GetString(TestKey::payload, false), R"({"size":3})");  // empty not allowed
    service->active["flag"] = "0";
    EXPECT_EQ(p.GetInt(TestKey::flag, false), 0);  // read afresh each time
}

// A startup object defers the whole start, while the nullptr of the other device tests starts it
// inside Initialize. MarkInitialized runs the start before it returns, so no frame is needed to
// see the fetch call.
TEST_F(DeviceBackEnd, NothingStartsUntilTheServicesStartUp) {
    auto startup = std::make_shared<lmtest::FakeStartup>();
    Device p(service, startup);
    p.Initialize(lmtest::TestTable());
    lmtest::RunFrames(2);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(service->fetchCalls, 0);
    startup->MarkInitialized();
    EXPECT_EQ(service->fetchCalls, 1);
    EXPECT_TRUE(Shared::IsInitialized());
}

// The inner scope destroys the back end before its completions are delivered. They must then be
// dropped, since applying them would use a dead object.
TEST_F(DeviceBackEnd, ABackEndGoneBeforeItsCompletionsChangesNothing) {
    service->server = {{"coins", "75"}};
    {
        Device p(service, nullptr);
        p.Initialize(lmtest::TestTable());
    }
    lmtest::RunFrames(2);
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1", "cache:0"}));
    EXPECT_FALSE(Shared::FetchOutcome().has_value());
}

// Nothing is raised inside Initialize here, so a subscriber added later in the same frame would
// still get the four events.
TEST(MockupBackEnd, ServesTheDefaultsAsRemoteValuesFromTheNextFrame) {
    EventLog log;
    lm::MockupRemoteConfigPlatform<TestKey> p;
    p.Initialize(lmtest::TestTable());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(Shared::IsInitialized());

    lmtest::RunFrames(1);
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1", "cache:1", "fetch:1"}));
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 50);
    EXPECT_EQ(p.GetString(TestKey::title, false), "hello");
    EXPECT_FLOAT_EQ(p.GetFloat(TestKey::ratio, false), 0.25f);
    EXPECT_EQ(p.GetClass<lmtest::Payload>(TestKey::payload, false)->size, 3);
    const auto& coins = p.Table().at(TestKey::coins);
    EXPECT_TRUE(coins.IsRemoteValid());
    EXPECT_TRUE(coins.IsDefault());
}

}  // namespace
