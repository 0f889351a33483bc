#pragma once
// The contract of an ad platform or network: the controller drives exactly one
// (the mediator), which drives its child networks through the same contract.
// Every record argument may be absent.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "monetisation/ads/AdInfo.h"
#include "monetisation/ads/AdTypes.h"

namespace lm {

class IAdsController;

class IAdsPlatform {
public:
    using AdEvent = engine::Event<std::shared_ptr<AdInfo>>;

    virtual ~IAdsPlatform() = default;

    virtual engine::Event<>& OnInited() = 0;
    virtual AdEvent& OnBannerImpressionTracked() = 0;
    virtual AdEvent& OnInterstitialImpressionTracked() = 0;
    virtual AdEvent& OnRewardedImpressionTracked() = 0;
    virtual AdEvent& OnBannerLoaded() = 0;
    virtual AdEvent& OnInterstitialLoaded() = 0;
    virtual AdEvent& OnRewardedLoaded() = 0;
    virtual AdEvent& OnBannerShown() = 0;
    virtual AdEvent& OnInterstitialShown() = 0;
    virtual AdEvent& OnRewardedShown() = 0;
    virtual AdEvent& OnInterstitialExpired() = 0;
    virtual AdEvent& OnRewardedExpired() = 0;
    virtual AdEvent& OnInterstitialClosed() = 0;
    virtual AdEvent& OnRewardedClosed() = 0;
    virtual engine::Event<>& OnInterstitialLoadFailed() = 0;
    virtual engine::Event<>& OnRewardedLoadFailed() = 0;

    virtual bool Inited() const = 0;
    virtual const std::string& Name() const = 0;

    virtual void Initialize() = 0;
    virtual void RecacheAds() = 0;
    virtual void SetConsentState(bool isGranted) = 0;

    virtual bool IsRewardedReady() = 0;
    // Whether a show started.
    virtual bool ShowRewardedVideo(const std::string& placement, std::function<void()> closeCallback,
                                   std::function<void()> rewardCallback) = 0;
    virtual void RequestRewardedVideo() = 0;
    virtual void SetRewardedVideoExpirationTime(std::int32_t seconds) = 0;
    virtual void SetRewardedVideoExpired() = 0;

    virtual bool IsInterstitialReady() = 0;
    virtual bool ShowInterstitial(const std::string& placement, std::function<void()> closeCallback) = 0;
    virtual void RequestInterstitial() = 0;
    virtual void SetInterstitialExpirationTime(std::int32_t seconds) = 0;
    virtual void SetInterstitialExpired() = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void SetBannerBackground(AdColor color) = 0;
    // In screen pixels.
    virtual float GetBannerHeight() = 0;

    // The controller is not owned; it lives as long as the process.
    virtual void SetController(IAdsController* adsController) = 0;
    virtual void SetDependencyState(AdPlatformDependencyState value) = 0;

    // The revenue of the ad now loaded, used to rank networks.
    virtual double GetCurrentInterstitialRevenue() = 0;
    virtual double GetCurrentRewardedAdRevenue() = 0;
    virtual std::shared_ptr<AdInfo> GetInterAdInfo() = 0;
    virtual std::shared_ptr<AdInfo> GetRewardedAdInfo() = 0;
};

}  // namespace lm
