/*
 * Runs the game's remote-configuration boot step as a coroutine against a scripted service and
 * start-up. The step connects its fetch handler, starts the manager with the game's defaults and
 * then waits until start-up and manager are both ready, writing what it sees to a shared log. The
 * test drives the frames, marks the start-up as done before or during them, and checks that
 * exactly one fetch result reached the handler with the right values already readable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "FakeRemoteConfigService.h"
#include "engine/routine/Routine.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "runtime/CoroutineManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "support/TestEnv.h"

namespace lm {
// Placed in the enum's own namespace, because the test library finds PrintTo through the
// argument's type.
inline void PrintTo(RemoteFetchStatus s, std::ostream* os) {
    *os << (s == RemoteFetchStatus::Success ? "success" : s == RemoteFetchStatus::Failure ? "failure" : "pending");
}
}  // namespace lm

namespace {
using Client::RemoteConfig::RemoteInfo;
using lm::RemoteFetchStatus;
using lm::RemoteKey;
using lmtest::FakeRemoteConfigService;
using lmtest::FakeStartup;
using Manager = lm::RemoteConfigManager<RemoteKey>;

// Shared between the coroutine, the handler and the test by shared_ptr, as the handler may run
// after Boot has finished.
struct BootLog {
    std::vector<bool> fetches;
    // What the handler could read at the moment of the event: the new value has to be in force
    // before the result is announced.
    std::vector<int> hintCostInHandler;
    bool ready = false;
    engine::Connection fetchConnection;
};

// The boot's remote-configuration step: subscribe the fetch handler, start
// remote configuration with the game's table, wait until both the services'
// start-up and remote configuration report ready.
engine::Routine Boot(std::shared_ptr<FakeStartup> startup, std::shared_ptr<BootLog> log) {
    // Connected before Initialize, because with inline delivery the service may answer within that
    // call and a later subscriber would miss the result.
    log->fetchConnection = Manager::OnFetchComplete.Connect([log](bool fetched) {
        log->fetches.push_back(fetched);
        log->hintCostInHandler.push_back(Manager::GetInt(RemoteKey::hint_cost));
    });
    Manager::Initialize(RemoteInfo::defaults());
    engine::WaitUntil bothReady{[startup] { return startup->IsInitialized() && Manager::IsInitialized(); }};
    co_await bothReady;
    log->ready = true;
}

using Params = std::tuple<int, FakeRemoteConfigService::Delivery, RemoteFetchStatus>;
// Parameters are the frame at which start-up completes (0 means before the boot), how the service
// delivers, and how the fetch ends.
class BootSequence : public ::testing::TestWithParam<Params> {};

TEST_P(BootSequence, TheFetchResultReachesTheBootHandler) {
    const auto [startupFrame, delivery, status] = GetParam();
    auto service = std::make_shared<FakeRemoteConfigService>();
    service->delivery = delivery;
    service->fetchResult = status;
    // 15 is accepted. The 0 is there to be refused by the validator of free_coins_count.
    service->server = {{"hint_cost", "15"}, {"free_coins_count", "0"}};
    auto startup = std::make_shared<FakeStartup>();
    if (startupFrame == 0) startup->MarkInitialized();
    lm::RemoteConfigServices::Register(service, startup);

    auto log = std::make_shared<BootLog>();
    lm::CoroutineManager::StartCoroutineStatic(Boot(startup, log));

    // Stops once the boot is ready and a result has arrived, in either order. The limit of 30
    // frames turns a hang into a failed assertion.
    for (int frame = 1; frame <= 30 && !(log->ready && !log->fetches.empty()); ++frame) {
        // Marked before the frame runs, so the waiting coroutine can see it within that same
        // frame.
        if (frame == startupFrame) startup->MarkInitialized();
        lmtest::RunFrames(1);
    }
    ASSERT_TRUE(log->ready);

    const bool success = status == RemoteFetchStatus::Success;
    ASSERT_EQ(log->fetches, std::vector<bool>{success});
    // 15 comes from the server after a success. 10 is the game's default after a failure.
    EXPECT_EQ(log->hintCostInHandler, std::vector<int>{success ? 15 : 10});
    EXPECT_EQ(Manager::FetchedAndActivated(), success);
    // A fetched value its validator refuses keeps the default.
    EXPECT_EQ(Manager::GetInt(RemoteKey::free_coins_count), 30);
    EXPECT_EQ(Manager::GetString(RemoteKey::rate_us_counts), "10,30,50,70,100");
}

// Two start-up times, two deliveries and two results make 2 x 2 x 2 = 8 runs.
INSTANTIATE_TEST_SUITE_P(
    RemoteConfig, BootSequence,
    ::testing::Combine(::testing::Values(0, 3),
                       ::testing::Values(FakeRemoteConfigService::Delivery::NextFrame,
                                         FakeRemoteConfigService::Delivery::Inline),
                       ::testing::Values(RemoteFetchStatus::Success, RemoteFetchStatus::Failure)),
    [](const auto& info) {
        // Test names may hold only letters and digits here, joined by underscores, and have to
        // differ between runs, so each parameter adds its own part.
        std::string name = std::get<0>(info.param) == 0 ? "StartedBefore" : "StartedLater";
        name += std::get<1>(info.param) == FakeRemoteConfigService::Delivery::Inline ? "_AnswersAtOnce"
                                                                                     : "_AnswersNextFrame";
        name += std::get<2>(info.param) == RemoteFetchStatus::Success ? "_Fetched" : "_Failed";
        return name;
    });

}  // namespace
