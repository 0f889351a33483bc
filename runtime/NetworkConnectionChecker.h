#pragma once
// Whether the device is online, from the engine's reachability, checked once
// per second of real time and on demand, with events when the answer
// changes. A routine host on the persistent object "NetworkConnectionChecker",
// created by the first IsConnected.
//
// Ping mode (an echo request to a configured address every 3 s) is off and
// nothing switches it on; it has no default address and no default sender.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

namespace lm {

// One echo request of ping mode. The sender fills in isDone and success;
// the checker sets cancelled when it stops waiting.
struct PingRequest {
    bool isDone = false;
    bool success = false;
    bool cancelled = false;
};
// Sends an echo request; none when it cannot be sent.
using PingSender = std::function<std::shared_ptr<PingRequest>(const std::string& address, int timeoutMs)>;

class NetworkConnectionChecker : public engine::RoutineHost {
public:
    // Never create the checker.
    static inline engine::Event<> OnInternetConnected;
    static inline engine::Event<> OnInternetDisconnected;
    static inline engine::Event<> OnInternetChanged;

    // Creates the checker when needed; in ping mode the last result,
    // otherwise IsConnectionReachable().
    static bool IsConnected();
    // Checks the engine's reachability now (carrier or local network counts),
    // records it and raises the change events; returns the recorded result.
    static bool IsConnectionReachable();
    // Lets the check loop run; creates the checker with the mode when there is none.
    static void Initialize(bool isCheckByPing);
    static void SetInterCheckByPing(bool isCheckByPing);
    // The echo-request client and public address of ping mode.
    static void ConfigurePing(PingSender sender, std::string address);

    NetworkConnectionChecker();
    void OnDestroy() override;

private:
    static bool IsLive();
    static void SetConnectionResult(bool connected);
    engine::Routine CheckLoop();
    engine::Routine PingCheck();

    static inline PingSender _pingSender;
    static inline std::string _pingAddress;
    static inline bool _isConnected = false;
    static inline bool _isCheckByPing = false;
    static inline bool _isWorking = false;
    static inline bool _isPingWorking = false;
    static inline NetworkConnectionChecker* _instance = nullptr;

    engine::WaitForSecondsRealtime _connectionWaiter;
    engine::WaitForSecondsRealtime _connectionWaiterForPing;
};

}  // namespace lm
