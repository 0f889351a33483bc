#pragma once
// The Firebase Analytics service as the analytics adapters use it, with the
// readiness of the Firebase services (the dependency check has passed). The
// game registers the service through AnalyticsServices. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Event.h"

namespace lm {

class IFirebaseAnalyticsService {
public:
    using Value = std::variant<std::int64_t, double, std::string>;
    struct Parameter {
        std::string name;
        Value value;
        bool operator==(const Parameter&) const = default;
    };

    virtual ~IFirebaseAnalyticsService() = default;

    // The Firebase services passed their dependency check.
    virtual bool IsFullReady() const = 0;
    // The handler runs on the main thread when the services become fully ready.
    virtual engine::Connection SubscribeFullReady(std::function<void()> handler) = 0;

    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void ResetAnalyticsData() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace lm
