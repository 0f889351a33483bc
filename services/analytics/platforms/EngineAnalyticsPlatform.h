/*
 * Declares an adapter that passes on custom events only. LogEvent either sends or holds, depending
 * on a flag that Initialize sets, and Initialize then releases what was held. Purchases, ad
 * impressions and user data are accepted and ignored.
 */
#pragma once
// The game engine's own analytics service: custom events with the name and
// the parameters. Events before Initialize are held.

#include "services/analytics/HeldCalls.h"
#include "services/analytics/IAnalyticsPlatform.h"

namespace lm {

class EngineAnalyticsPlatform : public IAnalyticsPlatform {
public:
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(InitCallback onInitCallback) override;
    void LogEvent(const std::string& eventKey, const AnalyticsParams& parameters, TakenCallback onTaken) override;
    // The empty overrides from here on satisfy the interface; such calls are neither sent nor
    // held, so Initialize does not bring them back.
    void SendPurchaseEvent(const KolbrinProduct&, const AnalyticsParams*) override {}
    void SendAdRewardedImpression(const IAdInfo&, const std::string&, const AnalyticsParams*) override {}
    void SendAdInterstitialImpression(const IAdInfo&, const std::string&, const AnalyticsParams*) override {}
    void SendAdBannerImpression(const IAdInfo&, const AnalyticsParams*) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void FogetMe() override {}

private:
    bool _isInitialized = false;
    HeldCalls _held{"EngineAnalyticsPlatform"};
};

}  // namespace lm
