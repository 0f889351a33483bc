/*
 * Checks the static facade: its guard against use before start-up, the relaying of platform events
 * to subscribers, and the sharing of one state by two key enumerations. The usual order is to
 * register a service, subscribe, call Initialize, let the startup object report, and run frames
 * until the fetch outcome arrives. Several tests vary that order, since events raised before the
 * relays exist do not reach a manager's subscribers. Managers, registry and preferences are
 * global, so the expectations assume a blank state when a test starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeRemoteConfigService.h"
#include "TestKeys.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "support/TestEnv.h"

namespace {
using lmtest::FakeRemoteConfigService;
using lmtest::FakeStartup;
using lmtest::OtherKey;
using lmtest::Payload;
using lmtest::TestKey;
using Manager = lm::RemoteConfigManager<TestKey>;
using OtherManager = lm::RemoteConfigManager<OtherKey>;
using Lines = std::vector<std::string>;

// Pairs a facade call with the exact text of the error it must throw. The call is kept as a
// std::function so that it runs inside the checker's try block and not while the list is built.
struct Op {
    std::function<void()> call;
    const char* message;
};

// Writes are listed beside reads because a write that got past the guard would leave a value in
// PlayerPrefs. GetClass appears twice because its message names the type: std::map<std::string,
// int> is reported as just map. A new guarded operation is checked only once it is added here by
// hand.
std::vector<Op> EveryOperation() {
    return {
        {[] { Manager::GetInt(TestKey::coins); }, "[RemoteConfigManager] Not initialized on try get int by key coins"},
        {[] { Manager::GetString(TestKey::title); },
         "[RemoteConfigManager] Not initialized on try get string by key title"},
        {[] { Manager::GetFloat(TestKey::ratio); },
         "[RemoteConfigManager] Not initialized on try get float by key ratio"},
        {[] { Manager::GetBool(TestKey::flag); }, "[RemoteConfigManager] Not initialized on try get bool by key flag"},
        {[] { Manager::GetClass<Payload>(TestKey::payload); },
         "[RemoteConfigManager] Not initialized on try get class Payload by key payload"},
        {[] { Manager::GetClass<std::map<std::string, int>>(TestKey::payload); },
         "[RemoteConfigManager] Not initialized on try get class map by key payload"},
        {[] { Manager::GetLocalInt(TestKey::coins); },
         "[RemoteConfigManager] Not initialized on try get local int by key coins"},
        {[] { Manager::SetLocalInt(TestKey::coins, 1); },
         "[RemoteConfigManager] Not initialized on try set local int by key coins"},
        {[] { Manager::GetLocalBool(TestKey::flag); },
         "[RemoteConfigManager] Not initialized on try get local bool by key flag"},
        {[] { Manager::SetLocalBool(TestKey::flag, true); },
         "[RemoteConfigManager] Not initialized on try set local bool by key flag"},
        {[] { Manager::GetLocalString(TestKey::title); },
         "[RemoteConfigManager] Not initialized on try get local string by key title"},
        {[] { Manager::SetLocalString(TestKey::title, "x"); },
         "[RemoteConfigManager] Not initialized on try set local string by key title"},
        {[] { Manager::HasLocalKey(TestKey::title); },
         "[RemoteConfigManager] Not initialized on try check has local key title"},
        {[] { Manager::SaveIfNotSavedInt(TestKey::coins); },
         "[RemoteConfigManager] Not initialized on try save inf not saved int by key coins"},
        {[] { Manager::SaveIfNotSavedString(TestKey::title); },
         "[RemoteConfigManager] Not initialized on try save inf not saved string by key title"},
    };
}

// A mismatch does not stop the loop, since ADD_FAILURE and EXPECT_STREQ record a failure without
// returning. Only std::runtime_error is caught, so an error of another family, such as
// std::logic_error, leaves this function and ends the calling test. The text in when tells which
// phase a failure belongs to.
void ExpectEveryOperationThrows(const char* when) {
    for (const auto& op : EveryOperation()) {
        try {
            op.call();
            ADD_FAILURE() << when << ": no error for " << op.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), op.message) << when;
        }
    }
}

TEST(RemoteConfigManager, EveryOperationThrowsBeforeStartUp) {
    ExpectEveryOperationThrows("before Initialize");
    EXPECT_FALSE(Manager::IsInitialized());
    EXPECT_FALSE(Manager::FetchedAndActivated());
    EXPECT_FALSE(Manager::SettedDefaultValues());
    // The list has just called SetLocalInt for coins, so the missing key shows that the guard
    // threw before anything was written.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("remote_coins"));

    // With its platform but the services not started yet: still not initialised.
    auto startup = std::make_shared<FakeStartup>();
    lm::RemoteConfigServices::Register(std::make_shared<FakeRemoteConfigService>(), startup);
    Manager::Initialize(lmtest::TestTable());
    ExpectEveryOperationThrows("before the services start");

    // No frame is run: the start completes before MarkInitialized returns. No fetch result has
    // been delivered yet, so coins reads as its default, 50.
    startup->MarkInitialized();
    EXPECT_TRUE(Manager::IsInitialized());
    EXPECT_EQ(Manager::GetInt(TestKey::coins), 50);
}

// The error type differs from that of an early call: std::logic_error for the missing
// registration, std::runtime_error for use before start-up. The throw must leave the manager
// uninitialised.
TEST(RemoteConfigManager, InitializeWithoutAServiceIsAnError) {
    EXPECT_THROW(Manager::Initialize(lmtest::TestTable()), std::logic_error);
    EXPECT_FALSE(Manager::IsInitialized());
}

// Collects the events of one or more managers in a single list, so their relative order can be
// compared too. The handlers capture this, so the log must not move while they are connected.
struct ManagerLog {
    Lines lines;
    engine::ConnectionSet connections;
    // M cannot be deduced and is named in the call: Watch<OtherManager>("ads.") would log a fetch
    // as "ads.fetch:1". The lambdas capture p by value because the local string ends with this
    // call.
    template <typename M>
    void Watch(const char* prefix) {
        const std::string p = prefix;
        connections += M::OnInitializeComplete.Connect([this, p](bool v) { Add(p + "init", v); });
        connections += M::OnSetDefaultValues.Connect([this, p](bool v) { Add(p + "defaults", v); });
        connections += M::OnFetchComplete.Connect([this, p](bool v) { Add(p + "fetch", v); });
    }
    void Add(const std::string& what, bool v) { lines.push_back(what + ":" + (v ? "1" : "0")); }
};

TEST(RemoteConfigManager, RelaysReachSubscribersWhenTheServicesStartLater) {
    auto service = std::make_shared<FakeRemoteConfigService>();
    service->server = {{"coins", "70"}};
    auto startup = std::make_shared<FakeStartup>();
    lm::RemoteConfigServices::Register(service, startup);

    ManagerLog log;
    log.Watch<Manager>("");
    // The startup object has not reported, so Initialize raises nothing and begins no fetch. The
    // relays are in place before the start, which is why init and defaults reach the log in this
    // order of calls.
    Manager::Initialize(lmtest::TestTable());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(service->fetchCalls, 0);

    startup->MarkInitialized();
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1"}));
    lmtest::RunFrames(3);
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1", "fetch:1"}));
    EXPECT_EQ(Manager::GetInt(TestKey::coins), 70);
}

TEST(RemoteConfigManager, ServicesStartedAlreadyStillDeliverTheFetchOutcome) {
    // Start-up is done before Initialize and the service answers inside its
    // calls: the start itself happens inside Initialize, before the relays,
    // but the fetch outcome comes from the main-thread queue and is relayed.
    auto service = std::make_shared<FakeRemoteConfigService>();
    // Even an answer given inside the service call has to wait for a frame, so title is still
    // "hello" right after Initialize and "fetched" one frame later.
    service->delivery = FakeRemoteConfigService::Delivery::Inline;
    service->server = {{"title", "fetched"}};
    lm::RemoteConfigServices::Register(service, nullptr);

    ManagerLog log;
    log.Watch<Manager>("");
    Manager::Initialize(lmtest::TestTable());
    // init and defaults were raised too early to be relayed. A subscriber in this position learns
    // of them from these flags, not from events.
    EXPECT_TRUE(Manager::IsInitialized());
    EXPECT_TRUE(Manager::SettedDefaultValues());
    EXPECT_FALSE(Manager::FetchedAndActivated());
    EXPECT_EQ(Manager::GetString(TestKey::title), "hello");
    EXPECT_TRUE(log.lines.empty());

    lmtest::RunFrames(1);
    EXPECT_EQ(log.lines, (Lines{"fetch:1"}));
    EXPECT_TRUE(Manager::FetchedAndActivated());
    EXPECT_EQ(Manager::GetString(TestKey::title), "fetched");
}

TEST(RemoteConfigManager, ASecondEnumerationSharesTheStateAndStartsNothing) {
    auto service = std::make_shared<FakeRemoteConfigService>();
    service->server = {{"delay", "9"}, {"coins", "60"}};
    auto startup = std::make_shared<FakeStartup>();
    lm::RemoteConfigServices::Register(service, startup);

    ManagerLog log;
    log.Watch<Manager>("game.");
    Manager::Initialize(lmtest::TestTable());
    startup->MarkInitialized();
    lmtest::RunFrames(2);
    ASSERT_TRUE(Manager::FetchedAndActivated());

    // The log is attached before the second Initialize, so the absence of "ads." lines means that
    // nothing was raised, not that the log came too late.
    log.Watch<OtherManager>("ads.");
    OtherManager::Initialize(lmtest::OtherTable());
    lmtest::RunFrames(2);
    EXPECT_TRUE(OtherManager::IsInitialized());
    EXPECT_TRUE(OtherManager::SettedDefaultValues());
    EXPECT_TRUE(OtherManager::FetchedAndActivated());
    // The 9 comes from the fetch made for the first enumeration; label is not on the server and
    // reads as its default. A second fetch would show as fetchCalls 2.
    EXPECT_EQ(OtherManager::GetInt(OtherKey::delay), 9);
    EXPECT_EQ(OtherManager::GetString(OtherKey::label), "x");
    EXPECT_EQ(service->fetchCalls, 1);
    EXPECT_EQ(log.lines, (Lines{"game.init:1", "game.defaults:1", "game.fetch:1"}));
}

TEST(RemoteConfigManager, LocalOverridesThroughTheFacade) {
    auto service = std::make_shared<FakeRemoteConfigService>();
    service->server = {{"title", "remote"}};
    lm::RemoteConfigServices::Register(service, nullptr);
    Manager::Initialize(lmtest::TestTable());
    lmtest::RunFrames(2);

    // With no local key stored, the local getter falls through to the remote text. Once "kept" is
    // stored, GetLocalString returns it while GetString still returns "remote", so an override
    // does not leak into plain reads.
    EXPECT_FALSE(Manager::HasLocalKey(TestKey::title));
    EXPECT_EQ(Manager::GetLocalString(TestKey::title), "remote");
    Manager::SetLocalString(TestKey::title, "kept");
    EXPECT_EQ(engine::PlayerPrefs::GetString("remote_title"), "kept");
    EXPECT_EQ(Manager::GetLocalString(TestKey::title), "kept");
    EXPECT_EQ(Manager::GetString(TestKey::title), "remote");
    EXPECT_EQ(Manager::GetClass<Payload>(TestKey::payload)->size, 3);
}

}  // namespace
