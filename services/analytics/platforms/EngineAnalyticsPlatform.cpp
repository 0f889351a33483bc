/*
 * Forwards custom events to the engine's analytics, at once after Initialize and through the held
 * queue before it.
 */
#include "services/analytics/platforms/EngineAnalyticsPlatform.h"

#include "engine/sdk/EngineAnalyticsStandIn.h"
#include "services/analytics/platforms/SdkParameters.h"

namespace lm {
using engine::sdk::engine_analytics::EngineAnalytics;

void EngineAnalyticsPlatform::Initialize(InitCallback onInitCallback) {
    // The flag goes up before the flush, and the hub hears of success only after the held events
    // were released.
    _isInitialized = true;
    _held.Flush();
    if (onInitCallback) onInitCallback(true);
}

void EngineAnalyticsPlatform::LogEvent(const std::string& eventKey, const AnalyticsParams& parameters,
                                       TakenCallback onTaken) {
    // Parameters are converted now, so a held event keeps the values it had when logged.
    auto send = [eventKey, converted = ToSdkParameters(parameters), onTaken = std::move(onTaken)] {
        EngineAnalytics::CustomEvent(eventKey, converted);
        if (onTaken) onTaken();
    };
    if (_isInitialized) {
        send();
        return;
    }
    _held.Hold(eventKey, std::move(send));
}

}  // namespace lm
