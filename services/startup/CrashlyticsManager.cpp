/*
 * Passes crash-report calls to one platform object and works out a default user id from a
 * pluggable source. Both live in one state object built on first use, so the source can be set
 * before Initialize. It has to be set by then for Initialize(true) to send an id.
 */
#include "services/startup/CrashlyticsManager.h"

#include "engine/core/Log.h"
#include "services/startup/FirebaseCrashlyticsPlatform.h"

namespace lm {
namespace {
struct State {
    std::unique_ptr<ICrashlyticsPlatform> platform = std::make_unique<FirebaseCrashlyticsPlatform>();
    std::function<std::string()> deviceId;
};
State& S() {
    static State s;
    return s;
}

// No source, or one that throws a std::exception, gives an empty string, which both callers read
// as "no id".
std::string DeviceId() {
    auto& source = S().deviceId;
    if (!source) return {};
    try {
        return source();
    } catch (const std::exception& e) {
        engine::Log::Error("[CrashlyticsManager] device id source failed: {}", e.what());
        return {};
    }
}
}  // namespace

ICrashlyticsPlatform& CrashlyticsManager::Platform() { return *S().platform; }

bool CrashlyticsManager::IsInitialized() { return Platform().IsInitialized(); }

void CrashlyticsManager::Initialize(bool defaultUserId) {
    Platform().Initialize();
    if (defaultUserId) SetDefaultUserId();
}

void CrashlyticsManager::LogException(const std::exception& ex) { Platform().LogException(ex); }

void CrashlyticsManager::SetUserId(const std::string& id) { Platform().SetUserId(id); }

void CrashlyticsManager::SetDefaultUserId() {
    const std::string id = DeviceId();
    // Without an id the platform's user id is left as it was; the placeholder is not sent from
    // here.
    if (!id.empty()) SetUserId(id);
}

std::string CrashlyticsManager::GetDefaultUserId() {
    const std::string id = DeviceId();
    return id.empty() ? kEmptyUserId : id;
}

void CrashlyticsManager::SetDeviceIdSource(std::function<std::string()> source) {
    S().deviceId = std::move(source);
}

}  // namespace lm
