/*
 * Forwards trace calls to Firebase Performance and keeps the handle of each running trace in a map
 * under its name. StartTrace stores the handle, the metric and attribute calls look it up, and
 * StopTrace ends the trace and forgets it. A call for a name that is not running does nothing.
 */
#include "services/startup/AndroidFirebasePerformance.h"

namespace lm {
namespace fb = engine::sdk::firebase;

void AndroidFirebasePerformance::SetPerformanceCollectionEnabled(bool enabled) {
    fb::Performance::SetPerformanceCollectionEnabled(enabled);
}

void AndroidFirebasePerformance::StartTrace(const std::string& traceName) {
    // A second start leaves the running trace alone; overwriting the entry would lose its handle
    // before Stop was called.
    if (_traces.count(traceName)) return;
    _traces[traceName] = fb::Performance::StartTrace(traceName);
}

void AndroidFirebasePerformance::StopTrace(const std::string& traceName) {
    auto it = _traces.find(traceName);
    if (it == _traces.end()) return;
    // Stop goes first, since erase invalidates the iterator.
    it->second->Stop();
    _traces.erase(it);
}

void AndroidFirebasePerformance::IncrementMetric(const std::string& traceName, const std::string& metricName,
                                                 std::int32_t incrementBy) {
    auto it = _traces.find(traceName);
    if (it != _traces.end()) it->second->IncrementMetric(metricName, incrementBy);
}

void AndroidFirebasePerformance::SetAttribute(const std::string& traceName, const std::string& attributeName,
                                              const std::string& attributeValue) {
    auto it = _traces.find(traceName);
    if (it != _traces.end()) it->second->PutAttribute(attributeName, attributeValue);
}

void AndroidFirebasePerformance::RemoveAttribute(const std::string& traceName, const std::string& attributeName) {
    auto it = _traces.find(traceName);
    if (it != _traces.end()) it->second->RemoveAttribute(attributeName);
}

}  // namespace lm
