// The boot's remote-configuration step through the real adapters: the
// Firebase start-up, the device back end over the Firebase stand-in, and the
// stand-in's values given as a --config override of "RemoteConfigValues"
// (inline, or from a loopback HTTP source). The fetch result must reach the
// handler the boot subscribed before it started remote configuration.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/routine/Routine.h"
#include "engine/sdk/Firebase.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "runtime/CoroutineManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"
#include "services/startup/FirebaseManager.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

namespace {
namespace fb = engine::sdk::firebase;
using Client::RemoteConfig::RemoteInfo;
using lm::FirebaseManager;
using lm::RemoteKey;
using Manager = lm::RemoteConfigManager<RemoteKey>;

// What the boot coroutine and its handler saw. It is held by shared_ptr, so it stays valid for
// whichever of them runs last.
struct BootLog {
    std::vector<bool> fetches;
    std::vector<int> hintCostInHandler;
    // Whether the Firebase start-up was fully ready when the result arrived. This is separate from
    // being initialised, which also holds when dependencies are missing.
    std::vector<bool> fullReadyInHandler;
    bool ready = false;
    engine::Connection fetchConnection;
};

// Start the services, subscribe the fetch handler, start remote configuration
// with the game's table, wait until both report initialised.
engine::Routine Boot(std::shared_ptr<BootLog> log, bool startServices) {
    // Left out when the test has already finished the start-up, so that case begins with the
    // services in place.
    if (startServices) FirebaseManager::Initialize();
    // Has to come before Manager::Initialize, so that no result can be raised without a listener.
    log->fetchConnection = Manager::OnFetchComplete.Connect([log](bool fetched) {
        log->fetches.push_back(fetched);
        log->hintCostInHandler.push_back(Manager::GetInt(RemoteKey::hint_cost));
        log->fullReadyInHandler.push_back(FirebaseManager::IsFullReady());
    });
    // Chooses the back end that Manager::Initialize then uses, so the order of these two lines
    // matters.
    lm::RemoteConfigServices::UseFirebase();
    Manager::Initialize(RemoteInfo::defaults());
    // Waits for both, since either can be last: the start-up goes on over later frames, and a
    // remote source takes real time.
    engine::WaitUntil bothReady{[] { return FirebaseManager::IsInitialized() && Manager::IsInitialized(); }};
    co_await bothReady;
    log->ready = true;
}

// Where the values come from: written into the asset, fetched from the loopback server, or asked
// of a port where nobody listens.
enum class Values { Inline, Http, Unreachable };
// How far the Firebase start-up is: begun by the boot step, finished before it, or ended with
// missing dependencies.
enum class Startup { InTheBootStep, AlreadyDone, DependenciesMissing };
struct BootCase {
    const char* name;
    Values values;
    Startup startup;
};

void PrintTo(const BootCase& c, std::ostream* os) { *os << c.name; }

// Each case is one pair of value source and start-up state. The name doubles as the test's suffix.
class FirebaseBoot : public ::testing::TestWithParam<BootCase> {};

// Follows the path from asset or server to the boot handler. An unreachable source still has to
// report, with false, and leave the defaults readable.
TEST_P(FirebaseBoot, TheFetchResultReachesTheBootHandler) {
    const auto c = GetParam();
    engine::native::SetConnectivity(std::make_shared<engine::native::FakeConnectivity>());
    const std::string answer = R"({"hint_cost": 15, "free_coins_count": 0})";
    lmtest::LoopbackHttp source;
    // The route captures answer by reference. answer is declared before the server and so is
    // destroyed after it.
    source.Server().Get("/rc", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(answer, "application/json");
    });
    // Started for the inline cases as well, which simply never ask it.
    ASSERT_TRUE(source.Start());

    engine::Json config = engine::Json::object();
    switch (c.values) {
        case Values::Inline: config = {{"values", *engine::ParseJson(answer)}}; break;
        case Values::Http: config = {{"url", source.Url("/rc")}}; break;
        case Values::Unreachable:
            // A closed loopback port refuses the connection at once, so the failure needs neither
            // a real network nor a long timeout.
            config = {{"url", "http://127.0.0.1:" + std::to_string(lmtest::ClosedLoopbackPort()) + "/rc"}};
            break;
    }
    // Replaces the asset's content for this run. It has to be in place before the back end
    // fetches.
    engine::Resources::SetOverrides({{fb::kRemoteConfigAsset, config}});
    // Scripted before any Initialize, because the dependency check belongs to the start-up itself.
    if (c.startup == Startup::DependenciesMissing)
        fb::App::ScriptDependencyChecks({fb::DependencyStatus::UnavailableMissing});

    // The services' start-up finished before remote configuration starts: the
    // back end starts inside Initialize, its events still come later.
    if (c.startup == Startup::AlreadyDone) {
        FirebaseManager::Initialize();
        // The start-up needs frames to finish. The assertion below makes sure that two were
        // enough.
        lmtest::RunFrames(2);
        ASSERT_TRUE(FirebaseManager::IsInitialized());
    }

    auto log = std::make_shared<BootLog>();
    lm::CoroutineManager::StartCoroutineStatic(Boot(log, c.startup != Startup::AlreadyDone));
    // Starting the boot may not raise the result within the same call, even with the start-up
    // already done.
    EXPECT_TRUE(log->fetches.empty());
    auto done = [&] { return log->ready && !log->fetches.empty(); };
    // Inline values need only frames, so ten are plenty. The HTTP cases wait on a socket in real
    // time and are pumped up to a limit instead.
    if (c.values == Values::Inline) {
        for (int frame = 0; frame < 10 && !done(); ++frame) lmtest::RunFrames(1);
    } else {
        lmtest::PumpUntil(done, 20);
    }
    ASSERT_TRUE(log->ready);
    // Two more frames give a second, unwanted result the chance to show up. The comparison below
    // accepts exactly one.
    lmtest::RunFrames(2);

    const bool fetched = c.values != Values::Unreachable;
    ASSERT_EQ(log->fetches, std::vector<bool>{fetched});
    EXPECT_EQ(log->hintCostInHandler, std::vector<int>{fetched ? 15 : 10});
    // Missing dependencies do not stop the fetch: the result still arrives, only with the start-up
    // not fully ready.
    EXPECT_EQ(log->fullReadyInHandler, std::vector<bool>{c.startup != Startup::DependenciesMissing});
    EXPECT_EQ(Manager::FetchedAndActivated(), fetched);
    EXPECT_EQ(Manager::GetInt(RemoteKey::hint_cost), fetched ? 15 : 10);
    // The validator refuses 0: the default answers.
    EXPECT_EQ(Manager::GetInt(RemoteKey::free_coins_count), 30);
    // The fetch time is set by a successful fetch alone, so it stays empty when the source was
    // unreachable.
    EXPECT_EQ(fb::RemoteConfig::GetInfo().fetchTimeMs.has_value(), fetched);
}

// The start-up variants use inline values, so they differ from the first case in one thing only.
// The two URL cases share the ordinary start-up.
INSTANTIATE_TEST_SUITE_P(RemoteConfig, FirebaseBoot,
                         ::testing::Values(BootCase{"InlineValues", Values::Inline, Startup::InTheBootStep},
                                           BootCase{"InlineValuesStartedBefore", Values::Inline, Startup::AlreadyDone},
                                           BootCase{"InlineValuesDependenciesMissing", Values::Inline,
                                                    Startup::DependenciesMissing},
                                           BootCase{"HttpSource", Values::Http, Startup::InTheBootStep},
                                           BootCase{"UnreachableSource", Values::Unreachable, Startup::InTheBootStep}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
