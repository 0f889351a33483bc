#pragma once
// The Firebase Analytics and Messaging services the analytics adapters use,
// over the Firebase SDK, with readiness from FirebaseManager.

#include "services/analytics/backend/IFirebaseAnalyticsService.h"
#include "services/analytics/backend/IFirebaseMessagingService.h"

namespace lm {

class FirebaseAnalyticsService : public IFirebaseAnalyticsService {
public:
    bool IsFullReady() const override;
    engine::Connection SubscribeFullReady(std::function<void()> handler) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& id) override;
    void ResetAnalyticsData() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;

    // Registers both services with AnalyticsServices and switches collection on.
    static void Register();
};

class FirebaseMessagingService : public IFirebaseMessagingService {
public:
    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    void GetTokenAsync(std::function<void(std::optional<std::string>)> onDone) override;
    engine::Connection SubscribeTokenReceived(std::function<void(const std::string&)> handler) override;
};

}  // namespace lm
