#pragma once
// The performance platform in use: it keeps the start times of running traces
// and sends nothing. The last network metrics it was given are kept (a few
// dozen) so that what the data layer reports can be inspected.

#include <deque>
#include <map>

#include "services/startup/IPerformancePlatform.h"

namespace lm {

class MockupFirebasePerformance : public IPerformancePlatform {
public:
    struct NetworkMetric {
        bool stop = false;  // false: started with method; true: stopped with code and size
        std::string url;
        std::string method;
        std::int32_t responseCode = 0;
        std::int64_t responseSize = 0;
    };
    static constexpr std::size_t kKeptNetworkMetrics = 32;

    void SetPerformanceCollectionEnabled(bool) override {}
    // Adds the trace with the current real time unless it is running.
    void StartTrace(const std::string& traceName) override;
    void StopTrace(const std::string& traceName) override;
    void IncrementMetric(const std::string&, const std::string&, std::int32_t) override {}
    void SetAttribute(const std::string&, const std::string&, const std::string&) override {}
    void RemoveAttribute(const std::string&, const std::string&) override {}
    void StartNetworkMetric(const std::string& url, const std::string& httpMethod) override;
    void StopNetworkMetric(const std::string& url, std::int32_t responseCode, std::int64_t responseSize) override;

    // Running traces and their start (seconds of real time since start).
    const std::map<std::string, float>& Tracks() const { return _tracks; }
    const std::deque<NetworkMetric>& RecentNetworkMetrics() const { return _network; }

private:
    void Keep(NetworkMetric m);
    std::map<std::string, float> _tracks;
    std::deque<NetworkMetric> _network;
};

}  // namespace lm
