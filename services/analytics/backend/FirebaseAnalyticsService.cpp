/*
 * Forwards analytics and messaging calls to the Firebase SDK wrapper, and questions of readiness
 * to FirebaseManager. Register creates one object of each kind and hands both to
 * AnalyticsServices, whose getters then give them out. The sending methods neither check nor wait
 * for readiness, so that is left to the caller, through IsFullReady and SubscribeFullReady.
 */
#include "services/analytics/backend/FirebaseAnalyticsService.h"

#include <memory>

#include "engine/sdk/Firebase.h"
#include "services/analytics/backend/AnalyticsServices.h"
#include "services/startup/FirebaseManager.h"

namespace lm {
namespace fb = engine::sdk::firebase;

bool FirebaseAnalyticsService::IsFullReady() const { return FirebaseManager::IsFullReady(); }

engine::Connection FirebaseAnalyticsService::SubscribeFullReady(std::function<void()> handler) {
    // The connection goes straight to the caller; nothing here keeps a copy of it.
    return FirebaseManager::OnFullReady.Connect(std::move(handler));
}

void FirebaseAnalyticsService::LogEvent(const std::string& name) { fb::Analytics::LogEvent(name); }

void FirebaseAnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // The SDK wrapper has its own parameter type, so names and values are copied across in the
    // same order.
    std::vector<fb::Parameter> out;
    out.reserve(parameters.size());
    for (const auto& p : parameters) out.push_back(fb::Parameter{p.name, p.value});
    fb::Analytics::LogEvent(name, out);
}

void FirebaseAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    fb::Analytics::SetUserProperty(name, value);
}
void FirebaseAnalyticsService::SetUserId(const std::string& id) { fb::Analytics::SetUserId(id); }
void FirebaseAnalyticsService::ResetAnalyticsData() { fb::Analytics::ResetAnalyticsData(); }
void FirebaseAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    fb::Analytics::SetAnalyticsCollectionEnabled(enabled);
}

void FirebaseAnalyticsService::Register() {
    // Collection is switched on before the services can be fetched through AnalyticsServices.
    // Calling Register again replaces both objects there.
    fb::Analytics::SetAnalyticsCollectionEnabled(true);
    AnalyticsServices::RegisterFirebase(std::make_shared<FirebaseAnalyticsService>(),
                                        std::make_shared<FirebaseMessagingService>());
}

void FirebaseMessagingService::SetTokenRegistrationOnInitEnabled(bool enabled) {
    fb::Messaging::SetTokenRegistrationOnInitEnabled(enabled);
}
void FirebaseMessagingService::GetTokenAsync(std::function<void(std::optional<std::string>)> onDone) {
    fb::Messaging::GetTokenAsync(std::move(onDone));
}
engine::Connection FirebaseMessagingService::SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
    // The lambda owns the handler, which has to outlive this call because tokens arrive later.
    return fb::Messaging::TokenReceived().Connect([h = std::move(handler)](std::string token) { h(token); });
}

}  // namespace lm
