/*
 * Records start times of running traces and a short history of network events in memory. The start
 * and the stop of a request are separate records in order of arrival, not joined by URL.
 */
#include "services/startup/MockupFirebasePerformance.h"

#include "engine/core/Time.h"

namespace lm {

void MockupFirebasePerformance::StartTrace(const std::string& traceName) {
    if (_tracks.count(traceName)) return;
    _tracks[traceName] = static_cast<float>(engine::Time::realtimeSinceStartup());
}

void MockupFirebasePerformance::StopTrace(const std::string& traceName) { _tracks.erase(traceName); }

void MockupFirebasePerformance::StartNetworkMetric(const std::string& url, const std::string& httpMethod) {
    Keep({false, url, httpMethod, 0, 0});
}

void MockupFirebasePerformance::StopNetworkMetric(const std::string& url, std::int32_t responseCode,
                                                  std::int64_t responseSize) {
    Keep({true, url, {}, responseCode, responseSize});
}

// The newest record goes in at the back and the oldest leaves at the front: the 33rd pushes out
// the first.
void MockupFirebasePerformance::Keep(NetworkMetric m) {
    _network.push_back(std::move(m));
    while (_network.size() > kKeptNetworkMetrics) _network.pop_front();
}

}  // namespace lm
