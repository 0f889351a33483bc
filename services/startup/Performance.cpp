/*
 * Passes each trace and network call to one platform object through Safely, which logs what the
 * platform throws so that it does not reach the caller. The platform is built on first use and
 * shared by all calls. Code that takes it from Platform() and calls it directly does not get this
 * protection.
 */
#include "services/startup/Performance.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "services/startup/MockupFirebasePerformance.h"

namespace lm {
namespace {
// The platform is fetched inside the try, so a failure to create it is logged too. The lambdas
// passed in may capture the caller's arguments by reference because f runs before this returns.
// Being noexcept, it ends the process if the logging itself throws.
template <typename F>
void Safely(const char* what, F&& f) noexcept {
    try {
        f(Performance::Platform());
    } catch (const std::exception& e) {
        engine::Log::Error("[Performance] {} failed: {}", what, e.what());
    } catch (...) {
        engine::Log::Error("[Performance] {} failed", what);
    }
}
}  // namespace

IPerformancePlatform& Performance::Platform() {
    // The language builds a local static once; if building it throws, the next call tries again.
    static std::unique_ptr<IPerformancePlatform> platform = std::make_unique<MockupFirebasePerformance>();
    return *platform;
}

void Performance::SetPerformanceCollectionEnabled(bool enabled) {
    Safely("SetPerformanceCollectionEnabled", [&](auto& p) { p.SetPerformanceCollectionEnabled(enabled); });
}
void Performance::StartTrace(const std::string& traceName) {
    Safely("StartTrace", [&](auto& p) { p.StartTrace(traceName); });
}
void Performance::StopTrace(const std::string& traceName) {
    Safely("StopTrace", [&](auto& p) { p.StopTrace(traceName); });
}
void Performance::IncrementMetric(const std::string& traceName, const std::string& metricName,
                                  std::int32_t incrementBy) {
    Safely("IncrementMetric", [&](auto& p) { p.IncrementMetric(traceName, metricName, incrementBy); });
}
void Performance::SetAttribute(const std::string& traceName, const std::string& attributeName,
                               const std::string& attributeValue) {
    Safely("SetAttribute", [&](auto& p) { p.SetAttribute(traceName, attributeName, attributeValue); });
}
void Performance::RemoveAttribute(const std::string& traceName, const std::string& attributeName) {
    Safely("RemoveAttribute", [&](auto& p) { p.RemoveAttribute(traceName, attributeName); });
}
void Performance::StartNetworkMetric(const std::string& url, const std::string& httpMethod) {
    Safely("StartNetworkMetric", [&](auto& p) { p.StartNetworkMetric(url, httpMethod); });
}
void Performance::StopNetworkMetric(const std::string& url, std::int32_t responseCode, std::int64_t responseSize) {
    Safely("StopNetworkMetric", [&](auto& p) { p.StopNetworkMetric(url, responseCode, responseSize); });
}

}  // namespace lm
