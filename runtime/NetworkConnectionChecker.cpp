/*
 * Keeps one shared online flag current and raises events when it flips. A loop on a persistent
 * object picks its mode on each turn: a direct reachability read, or a separate PingCheck routine.
 * Both routes, and the on-demand calls, end in SetConnectionResult, which compares the new answer
 * with the flag. The flag is static, so it outlives the object.
 */
#include "runtime/NetworkConnectionChecker.h"

#include "engine/core/Time.h"
#include "engine/native/Connectivity.h"

namespace lm {
namespace {
constexpr int kPingAttempts = 10;
constexpr int kPingTimeoutMs = 2000;
constexpr double kPingWaitSeconds = 2.0;

bool EngineReachable() {
    return engine::native::Connectivity().GetReachability() != engine::native::Reachability::NotReachable;
}
}  // namespace

NetworkConnectionChecker::NetworkConnectionChecker()
    : _connectionWaiter{1.0f}, _connectionWaiterForPing{3.0f} {}

bool NetworkConnectionChecker::IsLive() { return _instance && !_instance->IsDestroyed(); }

bool NetworkConnectionChecker::IsConnected() {
    if (!IsLive()) Initialize(_isCheckByPing);
    if (_isCheckByPing) return _isConnected;
    return IsConnectionReachable();
}

bool NetworkConnectionChecker::IsConnectionReachable() {
    SetConnectionResult(EngineReachable());
    return _isConnected;
}

void NetworkConnectionChecker::Initialize(bool isCheckByPing) {
    _isWorking = true;
    // With a live checker the mode argument is ignored; SetInterCheckByPing is the call that
    // changes it.
    if (IsLive()) return;
    auto* obj = engine::Object::Create("NetworkConnectionChecker");
    _instance = obj->AddComponent<NetworkConnectionChecker>();
    obj->DontDestroyOnLoad();
    // Must be stored before the routine starts, because the loop's first turn already reads it.
    _isCheckByPing = isCheckByPing;
    // The first check runs inside this call.
    _instance->StartRoutine(_instance->CheckLoop());
}

void NetworkConnectionChecker::SetInterCheckByPing(bool isCheckByPing) {
    _isCheckByPing = isCheckByPing;
    if (!IsLive()) Initialize(_isCheckByPing);
}

void NetworkConnectionChecker::ConfigurePing(PingSender sender, std::string address) {
    _pingSender = std::move(sender);
    _pingAddress = std::move(address);
}

void NetworkConnectionChecker::OnDestroy() {
    _isWorking = false;
    if (_instance == this) _instance = nullptr;
    RoutineHost::OnDestroy();
}

void NetworkConnectionChecker::SetConnectionResult(bool connected) {
    if (_isConnected && !connected) {
        // The flag changes before the events, so a handler that asks again meets the new state and
        // does not raise the same change twice.
        _isConnected = false;
        OnInternetDisconnected.Invoke();
        OnInternetChanged.Invoke();
    } else if (!_isConnected && connected) {
        _isConnected = true;
        OnInternetConnected.Invoke();
        OnInternetChanged.Invoke();
    } else {
        _isConnected = connected;
    }
}

engine::Routine NetworkConnectionChecker::CheckLoop() {
    while (_isWorking) {
        if (_isCheckByPing) {
            StartRoutine(PingCheck());
            co_await _connectionWaiterForPing;
        } else {
            IsConnectionReachable();
            co_await _connectionWaiter;
        }
    }
}

engine::Routine NetworkConnectionChecker::PingCheck() {
    // The loop asks for a check every 3 s, but one check may wait through 10 attempts of 2 s,
    // about 20 s; starts that overlap it end here.
    if (_isPingWorking) co_return;
    _isPingWorking = true;
    for (int attempt = 0; attempt < kPingAttempts && EngineReachable(); ++attempt) {
        std::shared_ptr<PingRequest> request;
        if (_pingSender && !_pingAddress.empty()) request = _pingSender(_pingAddress, kPingTimeoutMs);
        // The attempt still counts and nothing is awaited, so with no sender set all ten pass at
        // once and the result is offline.
        if (!request) continue;  // could not be sent
        const double deadline = engine::Time::realtimeSinceStartup() + kPingWaitSeconds;
        engine::WaitUntil reply{
            [request, deadline] { return request->isDone || engine::Time::realtimeSinceStartup() >= deadline; }};
        co_await reply;
        if (!request->isDone) {
            request->cancelled = true;
            continue;
        }
        if (request->success) {
            // Cleared before the handlers run, so one that throws cannot leave the guard set and
            // block later checks.
            _isPingWorking = false;
            SetConnectionResult(true);
            co_return;
        }
    }
    _isPingWorking = false;
    SetConnectionResult(false);
}

}  // namespace lm
