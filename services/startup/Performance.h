#pragma once
// The trace and network-metric facade. Its platform is the mock-up, chosen on
// first use and never changed. No operation fails. Main thread only.

#include <cstdint>
#include <string>

#include "services/startup/IPerformancePlatform.h"

namespace lm {

class Performance {
public:
    static void SetPerformanceCollectionEnabled(bool enabled);
    static void StartTrace(const std::string& traceName);
    static void StopTrace(const std::string& traceName);
    static void IncrementMetric(const std::string& traceName, const std::string& metricName, std::int32_t incrementBy);
    static void SetAttribute(const std::string& traceName, const std::string& attributeName,
                             const std::string& attributeValue);
    static void RemoveAttribute(const std::string& traceName, const std::string& attributeName);
    // Called by the data layer around every GET and HEAD: the method is "GET"
    // or "HEAD"; a request given up is stopped with code 0 and size 0.
    static void StartNetworkMetric(const std::string& url, const std::string& httpMethod);
    static void StopNetworkMetric(const std::string& url, std::int32_t responseCode, std::int64_t responseSize);

    static IPerformancePlatform& Platform();
};

}  // namespace lm
