#pragma once
// The device's performance platform: traces on Firebase Performance
// Monitoring (the SDK stand-in on the desktop). Network metrics are not
// forwarded. Nothing creates it in this system; Performance uses the mock-up.

#include <map>
#include <memory>

#include "engine/sdk/Firebase.h"
#include "services/startup/IPerformancePlatform.h"

namespace lm {

class AndroidFirebasePerformance : public IPerformancePlatform {
public:
    void SetPerformanceCollectionEnabled(bool enabled) override;
    void StartTrace(const std::string& traceName) override;
    void StopTrace(const std::string& traceName) override;
    void IncrementMetric(const std::string& traceName, const std::string& metricName,
                         std::int32_t incrementBy) override;
    void SetAttribute(const std::string& traceName, const std::string& attributeName,
                      const std::string& attributeValue) override;
    void RemoveAttribute(const std::string& traceName, const std::string& attributeName) override;
    void StartNetworkMetric(const std::string&, const std::string&) override {}
    void StopNetworkMetric(const std::string&, std::int32_t, std::int64_t) override {}

    bool IsRunning(const std::string& traceName) const { return _traces.count(traceName) > 0; }

private:
    std::map<std::string, std::shared_ptr<engine::sdk::firebase::Trace>> _traces;
};

}  // namespace lm
