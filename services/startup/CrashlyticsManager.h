#pragma once
// The crash-report facade over Firebase Crashlytics. Main thread only.

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "services/startup/ICrashlyticsPlatform.h"

namespace lm {

class CrashlyticsManager {
public:
    static constexpr const char* kEmptyUserId = "empty_user";

    // The platform's flag; false until Initialize.
    static bool IsInitialized();
    // Initialises the platform; with defaultUserId, also sets the default user id.
    static void Initialize(bool defaultUserId);
    // Reports an error and its nested causes as a non-fatal exception.
    static void LogException(const std::exception& ex);
    static void SetUserId(const std::string& id);
    // The attribution service's device id as user id, when there is one.
    static void SetDefaultUserId();
    // The attribution service's device id, or "empty_user" when it has none.
    static std::string GetDefaultUserId();

    // Where the attribution service's device id comes from; the analytics
    // adapters plug their source in. Without one, the id is empty.
    static void SetDeviceIdSource(std::function<std::string()> source);

    static ICrashlyticsPlatform& Platform();
};

}  // namespace lm
