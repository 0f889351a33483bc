#pragma once
// The Firebase Analytics adapter: typed parameters, the impression events and
// the standard "ad_impression" revenue event, user properties and the user id.
// Ready for the hub from its creation; until the Firebase services are fully
// ready it holds every call (up to HeldCalls::kCapacity) and sends them in
// order when they are.

#include <memory>
#include <vector>

#include "services/analytics/HeldCalls.h"
#include "services/analytics/IAnalyticsPlatform.h"
#include "services/analytics/backend/IFirebaseAnalyticsService.h"

namespace lm {

class FirebaseAnalyticsPlatform : public IAnalyticsPlatform {
public:
    static constexpr std::size_t MaxParamLength = 100;

    explicit FirebaseAnalyticsPlatform(std::shared_ptr<IFirebaseAnalyticsService> service);

    bool IsInitialized() const override { return true; }
    void Initialize(InitCallback onInitCallback) override;
    void LogEvent(const std::string& eventKey, const AnalyticsParams& parameters, TakenCallback onTaken) override;
    void SendPurchaseEvent(const KolbrinProduct&, const AnalyticsParams*) override {}
    void SendAdRewardedImpression(const IAdInfo& adInfo, const std::string& placement,
                                  const AnalyticsParams* additionalParams) override;
    void SendAdInterstitialImpression(const IAdInfo& adInfo, const std::string& placement,
                                      const AnalyticsParams* additionalParams) override;
    void SendAdBannerImpression(const IAdInfo& adInfo, const AnalyticsParams* additionalParams) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;
    void SetUserId(const std::string& id) override;
    void FogetMe() override;

    // null values and kinds Firebase does not take are left out; bools become 1 or 0.
    static std::vector<IFirebaseAnalyticsService::Parameter> ToFirebase(const AnalyticsParams& parameters);

    std::size_t HeldCount() const { return _held.Size(); }

private:
    void Deliver(std::string what, std::function<void()> call);
    void SendImpression(const std::string& eventName, const IAdInfo& adInfo, const std::string& placement,
                        const AnalyticsParams* additionalParams);

    std::shared_ptr<IFirebaseAnalyticsService> _service;
    HeldCalls _held{"FirebaseAnalyticsPlatform"};
    engine::Connection _fullReady;
};

}  // namespace lm
