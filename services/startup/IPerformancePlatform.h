/*
 * Lets callers report timings without knowing which service receives them. Traces are addressed by
 * name and network metrics by URL, and no call returns a handle, so a start and its stop belong
 * together only through the string passed to both.
 */
#pragma once
// A performance-reporting service behind Performance: named traces with
// metrics and attributes, and network metrics.

#include <cstdint>
#include <string>

namespace lm {

class IPerformancePlatform {
public:
    // Performance owns its platform through a unique_ptr to this type, so deletion needs a virtual
    // destructor.
    virtual ~IPerformancePlatform() = default;
    virtual void SetPerformanceCollectionEnabled(bool enabled) = 0;
    virtual void StartTrace(const std::string& traceName) = 0;
    virtual void StopTrace(const std::string& traceName) = 0;
    virtual void IncrementMetric(const std::string& traceName, const std::string& metricName,
                                 std::int32_t incrementBy) = 0;
    virtual void SetAttribute(const std::string& traceName, const std::string& attributeName,
                              const std::string& attributeValue) = 0;
    virtual void RemoveAttribute(const std::string& traceName, const std::string& attributeName) = 0;
    virtual void StartNetworkMetric(const std::string& url, const std::string& httpMethod) = 0;
    virtual void StopNetworkMetric(const std::string& url, std::int32_t responseCode, std::int64_t responseSize) = 0;
};

}  // namespace lm
