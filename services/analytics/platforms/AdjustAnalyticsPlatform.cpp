/*
 * Turns the hub's events, purchases and ad impressions into calls on the Adjust SDK. Each item is
 * built when it is logged and then passed to Deliver, which runs it at once after a successful
 * Initialize and holds it before that. Purchases go through LogEvent and so need an event token,
 * while ad revenue needs none. The token table is shared by all instances and has to be set before
 * events are logged. Push token registration waits for the Firebase services, and attribution is
 * polled in a coroutine.
 */
#include "services/analytics/platforms/AdjustAnalyticsPlatform.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/sdk/FacebookStandIn.h"
#include "runtime/CoroutineManager.h"
#include "services/analytics/AdjustKeys.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/backend/AnalyticsServices.h"
#include "services/analytics/AnalyticsTools.h"

namespace lm {
namespace adjust = engine::sdk::adjust;

namespace {

// The invariant text of a number; every other value in its ordinary text form.
std::string CallbackText(const AnalyticsValue& value) { return ToText(value); }

std::optional<AttributionData> FromService(const std::optional<adjust::Attribution>& a) {
    if (!a) return std::nullopt;
    return AttributionData(a->network, a->campaign, a->creative);
}

// The cache pointer is taken by value, so the coroutine keeps the cache alive even if the adapter
// goes away. Once an attribution is known, a later request is answered from the cache without
// asking the SDK. The callback runs only when there is an attribution to give.
engine::Routine PollAttribution(std::shared_ptr<std::optional<AttributionData>> cache,
                                std::function<void(std::optional<AttributionData>)> callback) {
    if (!*cache) *cache = FromService(adjust::Adjust::GetAttribution());
    while (!*cache) {
        engine::WaitForSecondsRealtime wait{0.1f};
        co_await wait;
        *cache = FromService(adjust::Adjust::GetAttribution());
    }
    if (callback) callback(*cache);
}

}  // namespace

AdjustAnalyticsPlatform::AdjustAnalyticsPlatform(std::shared_ptr<IFirebaseAnalyticsService> firebase,
                                                 std::shared_ptr<IFirebaseMessagingService> messaging)
    : _firebase(std::move(firebase)), _messaging(std::move(messaging)) {}

// Both failure paths report false and leave _isInitialized unset, so later calls are still held.
// On success the order matters: the SDK starts, the flag goes up, the held calls go out, and only
// then is the hub told.
void AdjustAnalyticsPlatform::Initialize(InitCallback onInitCallback) {
    auto keys = AdjustKeys::Load();
    if (!keys) {
        engine::Log::Error("No Adjust keys found. Need to create AdjustKeys in root resources");
        if (onInitCallback) onInitCallback(false);
        return;
    }
    if (keys->GooglePlayKey.empty()) {
        engine::Log::Error("No Adjust appToken set this platform");
        if (onInitCallback) onInitCallback(false);
        return;
    }

    adjust::Config config;
    config.appToken = keys->GooglePlayKey;
    config.environment = "production";
    config.allowSuppressLogLevel = true;
    config.urlStrategy = "india";
    config.sendInBackground = true;
    config.logLevel = "suppress";
    config.fbAppId = engine::sdk::facebook::FB::AppId();
    adjust::Adjust::InitSdk(config);

    if (_firebase && _messaging) {
        // The subscription tells of the moment the services become ready, so a state already
        // reached is checked first and handled directly.
        if (_firebase->IsFullReady())
            RegisterPushToken();
        else
            _fullReady = _firebase->SubscribeFullReady([this] { RegisterPushToken(); });
    }

    _isInitialized = true;
    _held.Flush();
    if (onInitCallback) onInitCallback(true);
}

void AdjustAnalyticsPlatform::RegisterPushToken() {
    // Ends the wait for readiness, so a repeated signal does not register the token twice.
    _fullReady.Disconnect();
    _messaging->SetTokenRegistrationOnInitEnabled(true);
    // The current token is asked for once and later ones come through the subscription, because
    // FCM can replace a token. Neither handler captures the adapter, so a late answer does not
    // touch it.
    _messaging->GetTokenAsync([](std::optional<std::string> token) {
        if (token && !token->empty()) adjust::Adjust::SetPushToken(*token);
    });
    _tokenReceived = _messaging->SubscribeTokenReceived([](const std::string& token) {
        if (!token.empty()) adjust::Adjust::SetPushToken(token);
    });
}

void AdjustAnalyticsPlatform::Deliver(std::string what, std::function<void()> call) {
    if (_isInitialized) {
        call();
        return;
    }
    _held.Hold(std::move(what), std::move(call));
}

void AdjustAnalyticsPlatform::LogEvent(const std::string& eventKey, const AnalyticsParams& parameters,
                                       TakenCallback onTaken) {
    // The token is looked up when the event is logged, not when it is sent. An event without one
    // is dropped here: it is not held and its onTaken is not called.
    auto token = _tokens.find(eventKey);
    if (token == _tokens.end() || token->second.empty()) return;

    adjust::Event event(token->second);
    const bool revenueEvent =
        eventKey == "ads_revenue_threshold" || eventKey == "revenue_threshold" || eventKey == "revenue_threshold_step";
    // The threshold events carry their money as partner parameters. With currency "USD", value 5
    // and level 3, the first two become partner parameters and the loop below adds only level as a
    // callback parameter.
    if (revenueEvent) {
        if (const auto* currency = parameters.Find("currency")) event.AddPartnerParameter("currency", ToText(*currency));
        if (const auto* value = parameters.Find("value")) event.AddPartnerParameter("value", ToText(*value));
    }
    for (const auto& [name, value] : parameters) {
        if (revenueEvent && (name == "currency" || name == "value")) continue;
        event.AddCallbackParameter(name, CallbackText(value));
    }
    // For these two events revenue and currency are already callback parameters; they are also set
    // as the event's revenue, but only when both are present.
    if (eventKey == "purchase" || eventKey == "subscription_event") {
        const auto* revenue = parameters.Find("revenue");
        const auto* currency = parameters.Find("currency");
        if (revenue && currency) {
            double amount = 0.0;
            if (const auto* d = std::get_if<double>(revenue)) amount = *d;
            else if (const auto* f = std::get_if<float>(revenue)) amount = *f;
            event.SetRevenue(amount, ToText(*currency));
        }
    }
    // The lambda owns the finished event, so it can wait in the queue. For a held event onTaken
    // runs at the flush, after TrackEvent, and not at the time of logging.
    Deliver(eventKey, [event = std::move(event), onTaken = std::move(onTaken)] {
        adjust::Adjust::TrackEvent(event);
        if (onTaken) onTaken();
    });
}

void AdjustAnalyticsPlatform::SendPurchaseEvent(const KolbrinProduct& product,
                                                const AnalyticsParams* additionalParams) {
    const auto type = product.ProductDefinition.type;
    std::string placement = "none";
    BuyProductSink sink;
    std::vector<BuyProductSource> sources;
    // Without store records the placement stays "none" and the source list becomes an empty JSON
    // array.
    if (auto records = AnalyticsServices::StoreRecords()) {
        placement = records->GetLastPlacement();
        sink = records->GetLastSink();
        sources = records->GetLastSources();
    }
    nlohmann::ordered_json sourcesJson = nlohmann::ordered_json::array();
    for (const auto& s : sources) sourcesJson.push_back(s);

    AnalyticsParams map{{"session_id", AnalyticsManager::SessionId()},
                        {"placement", placement},
                        {"revenue", product.ProductMetadata.localizedPrice},
                        {"currency", product.ProductMetadata.isoCurrencyCode},
                        {"content_id", product.ProductDefinition.storeSpecificId},
                        {"order_id", product.TransactionId},
                        {"content_type", engine::EnumNameString(type)}};
    // The purchase token is a credential: only its hash leaves the device.
    if (!product.PurchaseToken.empty()) map.Set("receipt_id", AnalyticsTools::Hash(product.PurchaseToken));
    map.Set("sink", sink.ToString());
    // Compact one-line JSON; the replace handler substitutes invalid UTF-8, where the default
    // handler would throw.
    map.Set("source", sourcesJson.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Applied after the built-in fields, so the caller's value wins when the names are equal.
    if (additionalParams)
        for (const auto& [name, value] : *additionalParams) map.Set(name, value);

    const bool subscription = type == KolbrinProductType::Subscription;
    LogEvent(subscription ? "subscription_event" : "purchase", map, {});
}

std::optional<std::string> AdjustAnalyticsPlatform::GetAdRevenueSourceByAdInfo(const IAdInfo& adInfo) {
    // The comparison is exact and case-sensitive: "Admob" gives "admob_sdk", but "AdMob" gives
    // nullopt and SendAdRevenue then sends nothing.
    const auto& platform = adInfo.Platform();
    if (platform == "Admob") return "admob_sdk";
    if (platform == "IronSource") return "ironsource_sdk";
    if (platform == "AppLovin") return "applovin_max_sdk";
    return std::nullopt;
}

// The record is filled here because adInfo is only a reference and the tracking call may run much
// later, from the queue.
void AdjustAnalyticsPlatform::SendAdRevenue(const IAdInfo& adInfo) {
    auto source = GetAdRevenueSourceByAdInfo(adInfo);
    if (!source) return;
    adjust::AdRevenue revenue(*source);
    revenue.SetRevenue(adInfo.Revenue(), adInfo.Currency());
    revenue.adRevenueNetwork = adInfo.NetworkName();
    revenue.adRevenueUnit = adInfo.ADUnitIdentifier();
    revenue.adRevenuePlacement = adInfo.NetworkPlacement();
    Deliver("ad revenue", [revenue = std::move(revenue)] { adjust::Adjust::TrackAdRevenue(revenue); });
}

// The placement and extra parameters passed by the hub are not used; the placement sent is the
// network's own, read from adInfo.
void AdjustAnalyticsPlatform::SendAdRewardedImpression(const IAdInfo& adInfo, const std::string&,
                                                       const AnalyticsParams*) {
    SendAdRevenue(adInfo);
}
void AdjustAnalyticsPlatform::SendAdInterstitialImpression(const IAdInfo& adInfo, const std::string&,
                                                           const AnalyticsParams*) {
    SendAdRevenue(adInfo);
}
void AdjustAnalyticsPlatform::SendAdBannerImpression(const IAdInfo& adInfo, const AnalyticsParams*) {
    SendAdRevenue(adInfo);
}

void AdjustAnalyticsPlatform::FogetMe() {
    // Goes through Deliver so that a request made before the start waits for the SDK, behind the
    // events already held.
    Deliver("forget me", [] { adjust::Adjust::GdprForgetMe(); });
}

std::string AdjustAnalyticsPlatform::GetUserId() { return adjust::Adjust::GetAdid(); }

void AdjustAnalyticsPlatform::GetAttributionData(std::function<void(std::optional<AttributionData>)> callback) {
    CoroutineManager::StartCoroutineStatic(PollAttribution(_attributionData, std::move(callback)));
}

// Replaces the whole static table: an event name missing from the new map is no longer sent by any
// instance.
void AdjustAnalyticsPlatform::SetTokens(std::map<std::string, std::string> tokens) { _tokens = std::move(tokens); }

}  // namespace lm
