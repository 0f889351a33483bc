/*
 * Fills a place among the analytics platforms without sending anything. Initialize only raises a
 * flag and reports success, so the hub can treat it like a working adapter.
 */
#pragma once
// A service the game names but does not send to: every call does nothing.

#include "services/analytics/IAnalyticsPlatform.h"

namespace lm {

class HuaweiAnalyticsPlatform : public IAnalyticsPlatform {
public:
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(InitCallback onInitCallback) override {
        _isInitialized = true;
        if (onInitCallback) onInitCallback(true);
    }
    // The callback is dropped without being called, so a caller never hears that this platform
    // took the event.
    void LogEvent(const std::string&, const AnalyticsParams&, TakenCallback) override {}
    void SendPurchaseEvent(const KolbrinProduct&, const AnalyticsParams*) override {}
    void SendAdRewardedImpression(const IAdInfo&, const std::string&, const AnalyticsParams*) override {}
    void SendAdInterstitialImpression(const IAdInfo&, const std::string&, const AnalyticsParams*) override {}
    void SendAdBannerImpression(const IAdInfo&, const AnalyticsParams*) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void FogetMe() override {}

private:
    // Stays false until Initialize, although no other method here depends on it.
    bool _isInitialized = false;
};

}  // namespace lm
