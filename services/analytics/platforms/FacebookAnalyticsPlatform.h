#pragma once
// The social network's adapter ("Facebook"): app events with the name and the
// parameters as they are. It reports ready at once and starts its SDK
// afterwards; events that arrive before the SDK is initialised are held.

#include <memory>

#include "services/analytics/HeldCalls.h"
#include "services/analytics/IAnalyticsPlatform.h"

namespace lm {

class FacebookAnalyticsPlatform : public IAnalyticsPlatform {
public:
    bool IsInitialized() const override;
    void Initialize(InitCallback onInitCallback) override;
    void LogEvent(const std::string& eventKey, const AnalyticsParams& parameters, TakenCallback onTaken) override;
    void SendPurchaseEvent(const KolbrinProduct&, const AnalyticsParams*) override {}
    void SendAdRewardedImpression(const IAdInfo&, const std::string&, const AnalyticsParams*) override {}
    void SendAdInterstitialImpression(const IAdInfo&, const std::string&, const AnalyticsParams*) override {}
    void SendAdBannerImpression(const IAdInfo&, const AnalyticsParams*) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void FogetMe() override {}

private:
    HeldCalls _held{"FacebookAnalyticsPlatform"};
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace lm
