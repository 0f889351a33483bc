#pragma once
// The attribution adapter ("Adjust"): events that have an event token,
// purchases with their revenue, ad revenue, the push token, attribution and the
// device id, and the forget-me request. It starts with the app token of the
// "AdjustKeys" asset; a missing asset or an empty token leaves it out (the
// hub goes on without it). Calls made before the start are held.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/AdjustStandIn.h"
#include "services/analytics/HeldCalls.h"
#include "services/analytics/IAnalyticsPlatform.h"
#include "services/analytics/IAttributionPlatform.h"
#include "services/analytics/backend/IFirebaseAnalyticsService.h"
#include "services/analytics/backend/IFirebaseMessagingService.h"

namespace lm {

class AdjustAnalyticsPlatform : public IAnalyticsPlatform, public IAttributionPlatform {
public:
    // Both services may be null: the push token is then not registered.
    AdjustAnalyticsPlatform(std::shared_ptr<IFirebaseAnalyticsService> firebase,
                            std::shared_ptr<IFirebaseMessagingService> messaging);

    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(InitCallback onInitCallback) override;
    void LogEvent(const std::string& eventKey, const AnalyticsParams& parameters, TakenCallback onTaken) override;
    void SendPurchaseEvent(const KolbrinProduct& product, const AnalyticsParams* additionalParams) override;
    void SendAdRewardedImpression(const IAdInfo& adInfo, const std::string& placement,
                                  const AnalyticsParams* additionalParams) override;
    void SendAdInterstitialImpression(const IAdInfo& adInfo, const std::string& placement,
                                      const AnalyticsParams* additionalParams) override;
    void SendAdBannerImpression(const IAdInfo& adInfo, const AnalyticsParams* additionalParams) override;
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void FogetMe() override;

    std::string GetUserId() override;
    // Polls the service every 0.1 s until it knows the attribution.
    void GetAttributionData(std::function<void(std::optional<AttributionData>)> callback) override;
    void SetTokens(std::map<std::string, std::string> tokens) override;

    // "admob_sdk", "ironsource_sdk" or "applovin_max_sdk" by the record's
    // platform; nullopt for any other (nothing is sent).
    static std::optional<std::string> GetAdRevenueSourceByAdInfo(const IAdInfo& adInfo);
    static const std::map<std::string, std::string>& Tokens() { return _tokens; }

private:
    void Deliver(std::string what, std::function<void()> call);
    void RegisterPushToken();
    void SendAdRevenue(const IAdInfo& adInfo);

    static inline std::map<std::string, std::string> _tokens;

    std::shared_ptr<IFirebaseAnalyticsService> _firebase;
    std::shared_ptr<IFirebaseMessagingService> _messaging;
    bool _isInitialized = false;
    // The attribution the service reported, shared with a running poll.
    std::shared_ptr<std::optional<AttributionData>> _attributionData =
        std::make_shared<std::optional<AttributionData>>();
    HeldCalls _held{"AdjustAnalyticsPlatform"};
    engine::Connection _fullReady;
    engine::Connection _tokenReceived;
};

}  // namespace lm
