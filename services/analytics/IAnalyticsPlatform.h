#pragma once
// The interface of one analytics adapter, as the hub drives it.
//
// An adapter whose service is not ready yet holds what it is given (up to
// HeldCalls::kCapacity calls) and sends it, in order, once the service is
// ready. LogEvent calls onTaken when the event has been handed to a ready
// service (never for an event the service does not take); the hub marks a
// once-only event as sent when every adapter of its mask has taken it.

#include <functional>
#include <string>

#include "monetisation/ads/IAdInfo.h"
#include "monetisation/store/KolbrinProduct.h"
#include "services/analytics/AnalyticsParams.h"

namespace lm {

class IAnalyticsPlatform {
public:
    // started is false when the service cannot start: the hub then leaves the
    // adapter out.
    using InitCallback = std::function<void(bool started)>;
    using TakenCallback = std::function<void()>;

    virtual ~IAnalyticsPlatform() = default;

    virtual bool IsInitialized() const = 0;
    // Calls onInitCallback exactly once, possibly before returning.
    virtual void Initialize(InitCallback onInitCallback) = 0;
    virtual void LogEvent(const std::string& eventKey, const AnalyticsParams& parameters, TakenCallback onTaken) = 0;
    // additionalParams may be null.
    virtual void SendPurchaseEvent(const KolbrinProduct& product, const AnalyticsParams* additionalParams) = 0;
    virtual void SendAdRewardedImpression(const IAdInfo& adInfo, const std::string& placement,
                                          const AnalyticsParams* additionalParams) = 0;
    virtual void SendAdInterstitialImpression(const IAdInfo& adInfo, const std::string& placement,
                                              const AnalyticsParams* additionalParams) = 0;
    virtual void SendAdBannerImpression(const IAdInfo& adInfo, const AnalyticsParams* additionalParams) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    // Erases what the service holds about this user.
    virtual void FogetMe() = 0;
};

}  // namespace lm
