/*
 * Translates hub events, ad impressions and user data into Firebase Analytics calls. Everything
 * sent passes through Deliver, which asks the service for its readiness on each call and queues
 * what comes too early. The queue is flushed when the service signals full readiness, or by the
 * next call that finds it ready. Impressions are built as parameter maps and take the same path
 * through LogEvent.
 */
#include "services/analytics/platforms/FirebaseAnalyticsPlatform.h"

#include <utility>

#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/AnalyticsTools.h"

namespace lm {

FirebaseAnalyticsPlatform::FirebaseAnalyticsPlatform(std::shared_ptr<IFirebaseAnalyticsService> service)
    : _service(std::move(service)) {}

// Success is reported even when there is no service or it is not ready, because the queue covers
// the wait. With a null service there is no subscription, and Deliver holds each call.
void FirebaseAnalyticsPlatform::Initialize(InitCallback onInitCallback) {
    if (_service) _fullReady = _service->SubscribeFullReady([this] { _held.Flush(); });
    if (onInitCallback) onInitCallback(true);
}

std::vector<IFirebaseAnalyticsService::Parameter> FirebaseAnalyticsPlatform::ToFirebase(
    const AnalyticsParams& parameters) {
    using Value = IFirebaseAnalyticsService::Value;
    // Firebase takes only int64, double and string, so each kind maps to one of these or to
    // nullopt. For example, level 3, won true and a null test_name give level 3 and won 1, with no
    // entry for test_name.
    struct V {
        std::optional<Value> operator()(std::monostate) const { return std::nullopt; }
        std::optional<Value> operator()(std::int32_t i) const { return Value(std::int64_t{i}); }
        std::optional<Value> operator()(std::int64_t i) const { return Value(i); }
        std::optional<Value> operator()(float f) const { return Value(WidenFloat(f)); }
        std::optional<Value> operator()(double d) const { return Value(d); }
        std::optional<Value> operator()(bool b) const { return Value(std::int64_t{b ? 1 : 0}); }
        std::optional<Value> operator()(const std::string& s) const { return Value(s); }
    };
    std::vector<IFirebaseAnalyticsService::Parameter> out;
    for (const auto& [name, value] : parameters)
        if (auto v = std::visit(V{}, value)) out.push_back({name, std::move(*v)});
    return out;
}

void FirebaseAnalyticsPlatform::Deliver(std::string what, std::function<void()> call) {
    if (_service && _service->IsFullReady()) {
        // Older calls go first, in case readiness was reached before the ready handler ran.
        _held.Flush();
        call();
        return;
    }
    _held.Hold(std::move(what), std::move(call));
}

void FirebaseAnalyticsPlatform::LogEvent(const std::string& eventKey, const AnalyticsParams& parameters,
                                         TakenCallback onTaken) {
    // The lambda carries its own service pointer and converted parameters, so it depends on
    // neither the adapter nor the caller's map when it runs later.
    Deliver(eventKey, [service = _service, eventKey, converted = ToFirebase(parameters), onTaken = std::move(onTaken)] {
        if (converted.empty())
            service->LogEvent(eventKey);
        else
            service->LogEvent(eventKey, converted);
        if (onTaken) onTaken();
    });
}

// One impression produces two events: the game's own, with all the details, and "ad_impression",
// with a fixed set of revenue fields.
void FirebaseAnalyticsPlatform::SendImpression(const std::string& eventName, const IAdInfo& adInfo,
                                               const std::string& placement, const AnalyticsParams* additionalParams) {
    AnalyticsParams map{{"session_id", AnalyticsManager::SessionId()},
                        {"networkName", adInfo.NetworkName()},
                        {"networkPlacement", adInfo.NetworkPlacement()},
                        {"creativeId", adInfo.CreativeIdentifier()},
                        {"revenue", adInfo.Revenue()},
                        {"placement", placement},
                        {"test_name", adInfo.AbTestName() ? AnalyticsValue(*adInfo.AbTestName()) : AnalyticsValue()},
                        {"mediator", adInfo.Platform()}};
    // TryAdd keeps a value that is already there, so the order sets the precedence: the fields
    // above, then the ad's custom parameters, then the caller's. A custom "revenue" therefore does
    // not replace the ad's revenue.
    if (const auto& custom = adInfo.CustomAnalyticsParameters())
        for (const auto& [name, value] : *custom) map.TryAdd(name, value);
    if (additionalParams)
        for (const auto& [name, value] : *additionalParams) map.TryAdd(name, value);
    // Has to follow both merges so that the added parameters are checked against the limit as
    // well.
    AnalyticsTools::ValidateParametersLength(map, MaxParamLength);
    LogEvent(eventName, map, {});

    // Built separately, so custom and additional parameters do not reach this event.
    LogEvent("ad_impression",
             AnalyticsParams{{"ad_platform", adInfo.Platform()},
                             {"ad_source", adInfo.NetworkName()},
                             {"ad_unit_name", adInfo.ADUnitIdentifier()},
                             {"ad_format", adInfo.AdFormat()},
                             {"value", adInfo.Revenue()},
                             {"currency", adInfo.Currency()}},
             {});
}

void FirebaseAnalyticsPlatform::SendAdRewardedImpression(const IAdInfo& adInfo, const std::string& placement,
                                                         const AnalyticsParams* additionalParams) {
    SendImpression("ads_rewarded_impression", adInfo, placement, additionalParams);
}
void FirebaseAnalyticsPlatform::SendAdInterstitialImpression(const IAdInfo& adInfo, const std::string& placement,
                                                             const AnalyticsParams* additionalParams) {
    SendImpression("ads_interstitial_impression", adInfo, placement, additionalParams);
}
void FirebaseAnalyticsPlatform::SendAdBannerImpression(const IAdInfo& adInfo, const AnalyticsParams* additionalParams) {
    // The banner call brings no placement of its own; networkPlacement still comes from adInfo.
    SendImpression("ads_banner_impression", adInfo, std::string(), additionalParams);
}

void FirebaseAnalyticsPlatform::SetUserProperty(const std::string& name, const std::string& property) {
    Deliver("user property " + name, [service = _service, name, property] { service->SetUserProperty(name, property); });
}

void FirebaseAnalyticsPlatform::SetUserId(const std::string& id) {
    Deliver("user id", [service = _service, id] { service->SetUserId(id); });
}

void FirebaseAnalyticsPlatform::FogetMe() {
    // Held like the rest, so it also follows the events logged before it.
    Deliver("forget me", [service = _service] {
        // Data is reset first and collection is switched off after it. Nothing in this adapter
        // switches collection on again.
        service->ResetAnalyticsData();
        service->SetAnalyticsCollectionEnabled(false);
    });
}

}  // namespace lm
