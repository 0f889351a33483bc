/*
 * Sends app events through the Facebook SDK, whose own state decides between sending and holding.
 * Initialize starts the SDK if needed, and its completion activates the app and releases the held
 * events.
 */
#include "services/analytics/platforms/FacebookAnalyticsPlatform.h"

#include <memory>

#include "engine/sdk/FacebookStandIn.h"
#include "services/analytics/platforms/SdkParameters.h"

namespace lm {
using engine::sdk::facebook::FB;

namespace {
void Activate() {
    FB::ActivateApp();
    FB::SetAutoLogAppEventsEnabled(true);
}
}  // namespace

bool FacebookAnalyticsPlatform::IsInitialized() const { return FB::IsInitialized(); }

void FacebookAnalyticsPlatform::Initialize(InitCallback onInitCallback) {
    if (onInitCallback) onInitCallback(true);
    if (FB::IsInitialized()) {
        Activate();
        _held.Flush();
        return;
    }
    // The SDK may answer after the adapter is destroyed. The weak pointer expires with _alive, so
    // the callback returns before it touches _held.
    std::weak_ptr<bool> alive = _alive;
    FB::Init([this, alive] {
        if (alive.expired()) return;
        Activate();
        _held.Flush();
    });
}

void FacebookAnalyticsPlatform::LogEvent(const std::string& eventKey, const AnalyticsParams& parameters,
                                         TakenCallback onTaken) {
    auto send = [eventKey, converted = ToSdkParameters(parameters), onTaken = std::move(onTaken)] {
        FB::LogAppEvent(eventKey, std::nullopt, converted);
        if (onTaken) onTaken();
    };
    if (FB::IsInitialized()) {
        // The SDK can be ready before the Init callback has flushed the queue; flushing here keeps
        // older events ahead of this one.
        _held.Flush();
        send();
        return;
    }
    _held.Hold(eventKey, std::move(send));
}

}  // namespace lm
