// Connectivity from the engine's bridge through a fake: the first answer,
// changes picked up by the once-a-second check or at once on demand, and the
// dormant ping mode with a fake echo client.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/native/Connectivity.h"
#include "runtime/NetworkConnectionChecker.h"
#include "support/TestEnv.h"

using engine::native::Reachability;
using lm::NetworkConnectionChecker;

namespace {
// A test sets reach to choose the next answer and reads calls to see how often the checker asked,
// so one fake covers both the result and the polling.
struct FakeConnectivity : engine::native::IConnectivity {
    Reachability reach = Reachability::NotReachable;
    int calls = 0;
    Reachability GetReachability() override {
        ++calls;
        return reach;
    }
};

class NetworkConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture keeps its own reference to the fake, so a test can still change the answer
        // after the bridge has been installed.
        engine::native::SetConnectivity(fake);
        // The three handlers share one log, so a test can check the order as well: the specific
        // event comes before "changed".
        NetworkConnectionChecker::OnInternetConnected.Add([this] { log.push_back("connected"); });
        NetworkConnectionChecker::OnInternetDisconnected.Add([this] { log.push_back("disconnected"); });
        NetworkConnectionChecker::OnInternetChanged.Add([this] { log.push_back("changed"); });
    }
    // Takes the fake out again so that a later test does not get this test's answers.
    void TearDown() override { engine::native::SetConnectivity(nullptr); }

    std::shared_ptr<FakeConnectivity> fake = std::make_shared<FakeConnectivity>();
    std::vector<std::string> log;
};
}  // namespace

TEST_F(NetworkConnectionTest, TheFirstOnlineAnswerRaisesTheEventsBeforeItReturns) {
    fake->reach = Reachability::ReachableViaCarrierDataNetwork;
    ASSERT_EQ(engine::SceneManager::FindObject("NetworkConnectionChecker"), nullptr)
        << "subscribing to the events does not create the checker";
    // The check runs inside this call. The log is compared with no frame in between, so the
    // handlers must have run by the time it returns.
    EXPECT_TRUE(NetworkConnectionChecker::IsConnected());
    EXPECT_EQ(log, (std::vector<std::string>{"connected", "changed"}));
    EXPECT_NE(engine::SceneManager::FindObject("NetworkConnectionChecker"), nullptr);
    // Equal answers raise nothing.
    EXPECT_TRUE(NetworkConnectionChecker::IsConnected());
    // Ten frames of 0.25 s make 2.5 s, enough for two periodic checks, and neither may add to the
    // two entries already logged.
    lmtest::RunFrames(10, 0.25f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(NetworkConnectionTest, ChangesArePickedUpWithinASecondOrAtOnceOnDemand) {
    fake->reach = Reachability::ReachableViaLocalAreaNetwork;  // a LAN counts, internet or not
    EXPECT_TRUE(NetworkConnectionChecker::IsConnected());
    log.clear();

    fake->reach = Reachability::NotReachable;
    lmtest::RunFrames(3, 0.25f);  // 0.75 s: the next check is not due yet
    EXPECT_TRUE(log.empty());
    // The fourth quarter brings the time to 1.0 s, when the check falls due.
    lmtest::RunFrames(1, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"disconnected", "changed"}));
    log.clear();

    fake->reach = Reachability::ReachableViaCarrierDataNetwork;
    // No frame runs between the change and this call, so the call has to ask the bridge itself.
    EXPECT_TRUE(NetworkConnectionChecker::IsConnectionReachable());
    EXPECT_EQ(log, (std::vector<std::string>{"connected", "changed"}));
    lmtest::RunFrames(8, 0.25f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(NetworkConnectionTest, ADeviceThatStartsOfflineRaisesNothingUntilOnline) {
    // The checker starts from offline, so an offline first answer is no change and "disconnected"
    // is not raised.
    EXPECT_FALSE(NetworkConnectionChecker::IsConnected());
    lmtest::RunFrames(8, 0.25f);
    EXPECT_TRUE(log.empty());
    fake->reach = Reachability::ReachableViaLocalAreaNetwork;
    lmtest::RunFrames(4, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"connected", "changed"}));
}

TEST_F(NetworkConnectionTest, ADestroyedCheckerStopsChecking) {
    fake->reach = Reachability::ReachableViaLocalAreaNetwork;
    // Called for its side effect: it creates the object that the next line looks up and destroys.
    NetworkConnectionChecker::IsConnected();
    engine::Object::Destroy(engine::SceneManager::FindObject("NetworkConnectionChecker"));
    lmtest::RunFrames(1);
    // The count is taken one frame after the destruction, so a last check in that frame would not
    // spoil the comparison. The 3 s that follow would hold about three checks of a living checker.
    const int calls = fake->calls;
    lmtest::RunFrames(12, 0.25f);
    EXPECT_EQ(fake->calls, calls);
}

TEST_F(NetworkConnectionTest, PingModeStoresTheEchoResult) {
    fake->reach = Reachability::ReachableViaLocalAreaNetwork;
    std::vector<std::shared_ptr<lm::PingRequest>> sent;
    bool answer = true;
    // The sender and the address are set before the mode is switched on, because switching it on
    // sends the first request at once: one is counted before any frame has run.
    NetworkConnectionChecker::ConfigurePing(
        [&](const std::string& address, int timeoutMs) {
            EXPECT_EQ(address, "192.0.2.1");
            EXPECT_EQ(timeoutMs, 2000);
            sent.push_back(std::make_shared<lm::PingRequest>());
            return sent.back();
        },
        "192.0.2.1");
    NetworkConnectionChecker::SetInterCheckByPing(true);
    ASSERT_EQ(sent.size(), 1u);
    // The bridge reports a local network, but in ping mode only an echo counts.
    EXPECT_FALSE(NetworkConnectionChecker::IsConnected()) << "nothing has answered yet";

    sent[0]->isDone = true;
    sent[0]->success = answer;
    lmtest::RunFrames(1, 0.1f);
    EXPECT_TRUE(NetworkConnectionChecker::IsConnected());
    EXPECT_EQ(log, (std::vector<std::string>{"connected", "changed"}));
    log.clear();

    // The next check, 3 s later: requests that never answer are cancelled
    // after 2 s each; after 10 failed attempts the device counts as offline.
    lmtest::RunFrames(30, 0.1f);
    ASSERT_EQ(sent.size(), 2u);
    // 205 frames of 0.1 s make 20.5 s: ten attempts of 2 s each, plus half a second for the frames
    // in which a timeout is noticed.
    for (int i = 0; i < 20 * 10 + 5; ++i) lmtest::RunFrames(1, 0.1f);
    // The answered request and ten failed ones make 11. It is a lower bound because a further
    // attempt may have started by now.
    EXPECT_GE(sent.size(), 11u);
    EXPECT_TRUE(sent[1]->cancelled);
    EXPECT_FALSE(NetworkConnectionChecker::IsConnected());
    EXPECT_EQ(log, (std::vector<std::string>{"disconnected", "changed"}));
}

TEST_F(NetworkConnectionTest, PingModeWithoutAnAddressCountsAsOffline) {
    fake->reach = Reachability::ReachableViaLocalAreaNetwork;
    NetworkConnectionChecker::Initialize(false);
    EXPECT_TRUE(NetworkConnectionChecker::IsConnected());
    log.clear();
    // Switching the mode on an existing checker: the loop takes it on its next pass.
    NetworkConnectionChecker::SetInterCheckByPing(true);
    // This test never calls ConfigurePing, so there is no address to ping, and the device turns
    // offline although the bridge still reports a network.
    lmtest::RunFrames(5, 0.25f);
    EXPECT_FALSE(NetworkConnectionChecker::IsConnected());
    EXPECT_EQ(log, (std::vector<std::string>{"disconnected", "changed"}));
}
