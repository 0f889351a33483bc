/*
 * Runs the Firebase dependency check and repeats it until it succeeds. Each result arrives in
 * OnDependencyChecked: the first one, good or bad, raises OnInitialized, turns analytics
 * collection on and handles the install date, while OnFullReady waits for the first Available. Any
 * other status starts a coroutine that calls Initialize again after the delay.
 */
#include "services/startup/FirebaseManager.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/native/Connectivity.h"
#include "engine/prefs/PlayerPrefs.h"
#include "runtime/CoroutineManager.h"

namespace lm {
namespace fb = engine::sdk::firebase;

namespace {
// A subscriber that throws must not stop the start-up.
void Raise(engine::Event<>& e, const char* name) {
    try {
        e.Invoke();
    } catch (const std::exception& ex) {
        engine::Log::Error("[FirebaseManager] {} handler failed: {}", name, ex.what());
    } catch (...) {
        engine::Log::Error("[FirebaseManager] {} handler failed", name);
    }
}

bool Online() {
    return engine::native::Connectivity().GetReachability() != engine::native::Reachability::NotReachable;
}
}  // namespace

void FirebaseManager::Initialize() {
    fb::App::SetLogLevel(fb::LogLevel::Error);
    fb::App::CheckAndFixDependenciesAsync([](DependencyStatus status) { OnDependencyChecked(status); });
}

void FirebaseManager::OnDependencyChecked(DependencyStatus status) {
    // OnInitialized handlers run before the new status is stored, so on the first check they still
    // read UnavailableOther.
    MarkInitialized();
    _dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        lm::CoroutineManager::StartCoroutineStatic(RetryAfter(kRetryDelaySeconds));
        engine::Log::Error("Could not resolve all Firebase dependencies: {}", engine::EnumName(status));
        return;
    }
    if (!_isFullReady) {
        // Set before the event, so handlers see IsFullReady as true and a later Available does not
        // raise it again.
        _isFullReady = true;
        Raise(OnFullReady, "OnFullReady");
    }
}

engine::Routine FirebaseManager::RetryAfter(float seconds) {
    engine::WaitForSeconds wait{seconds};
    co_await wait;
    Initialize();
}

void FirebaseManager::MarkInitialized() {
    if (_isInitialized) return;
    _isInitialized = true;
    Raise(OnInitialized, "OnInitialized");
    fb::Analytics::SetAnalyticsCollectionEnabled(true);
    SendInstallDate();
}

bool FirebaseManager::IsCustomInstallDateSet() {
    if (!engine::PlayerPrefs::HasKey(kInstallDateSetKey)) engine::PlayerPrefs::SetInt(kInstallDateSetKey, 0);
    return engine::PlayerPrefs::GetInt(kInstallDateSetKey) == 1;
}

void FirebaseManager::SendInstallDate() {
    if (IsCustomInstallDateSet()) return;
    if (!Online()) {
        // Offline, "0" is sent and the preference stays unset, so a later run of the app tries
        // again; MarkInitialized comes here only once per process.
        fb::Analytics::SetUserProperty(kInstallDateProperty, "0");
        return;
    }
    const auto since = engine::Clock::UtcNow().time_since_epoch();
    // The cast drops the fraction: 1700000000.9 s is sent as "1700000000".
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    fb::Analytics::SetUserProperty(kInstallDateProperty, std::to_string(seconds));
    engine::PlayerPrefs::SetInt(kInstallDateSetKey, 1);
}

}  // namespace lm
