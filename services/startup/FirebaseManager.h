#pragma once
// Start-up of the Firebase services, once per process: the dependency check
// (retried every 3 s until the services are available) and two readiness
// flags with their events. Remote configuration starts on OnInitialized; the
// analytics adapters wait for IsFullReady. Main thread only.

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/sdk/Firebase.h"

namespace lm {

class FirebaseManager {
public:
    using DependencyStatus = engine::sdk::firebase::DependencyStatus;

    static constexpr float kRetryDelaySeconds = 3.0f;
    static constexpr const char* kInstallDateSetKey = "custom_install_date_set";
    static constexpr const char* kInstallDateProperty = "custom_install_date";

    // Raised once, when IsInitialized becomes true.
    static inline engine::Event<> OnInitialized;
    // Raised when a dependency check first reports the services available.
    static inline engine::Event<> OnFullReady;

    // Starts (or, from the retry, restarts) the dependency check.
    static void Initialize();

    // The first dependency check has finished, whatever its result.
    static bool IsInitialized() { return _isInitialized; }
    // A dependency check has reported the services available.
    static bool IsFullReady() { return _isFullReady; }
    // The result of the last check; UnavailableOther before the first.
    static DependencyStatus GetDependencyStatus() { return _dependencyStatus; }
    // The install-date user property was sent with a real time (preference
    // "custom_install_date_set"; reading it stores false when missing).
    static bool IsCustomInstallDateSet();

private:
    static void OnDependencyChecked(DependencyStatus status);
    static void MarkInitialized();
    static void SendInstallDate();
    static engine::Routine RetryAfter(float seconds);

    static inline bool _isInitialized = false;
    static inline bool _isFullReady = false;
    static inline DependencyStatus _dependencyStatus = DependencyStatus::UnavailableOther;
};

}  // namespace lm
