#pragma once
// An ad platform that simulates ads without any network, for running the game
// off the device: an interstitial or a rewarded ad is a full-screen panel with
// a close button (and a reward button), the banner a bar at the bottom, and
// every event carries a test record. It is always ready and loads nothing.
//
// The panels and the banner sit on their own root canvas, "MockupAdsCanvas",
// drawn above every other canvas and kept across scene loads:
//   MockupAdsCanvas/MockupAdsInterstitial (Title, Placement, Close)
//   MockupAdsCanvas/MockupAdsReward       (Title, Placement, Status, Reward, Close)
//   MockupAdsCanvas/MockupAdsBanner       (Label)
// The three templates are registered by RegisterTemplates(). Main thread only.

#include <memory>
#include <string>

#include "engine/core/Weak.h"
#include "monetisation/ads/AdPlatformEvents.h"

namespace engine {
class Canvas;
class Object;
}  // namespace engine

namespace lm {

class MockupAdsBanner;
class MockupAdsInterstitial;
class MockupAdsReward;

class MockupAdsPlatform : public AdPlatformEvents<IAdsPlatform> {
public:
    static inline const std::string PlatformName = "Mockup";
    static inline const std::string kBannerTemplate = "MockupAds/MockupAdsBanner";
    static inline const std::string kInterstitialTemplate = "MockupAds/MockupAdsInterstitial";
    static inline const std::string kRewardedTemplate = "MockupAds/MockupAdsReward";
    static inline const std::string kCanvasName = "MockupAdsCanvas";
    static constexpr int kCanvasSortingOrder = 30000;
    static constexpr float kBannerHeightPixels = 168.0f;

    // Registers the three templates with engine::templates::TemplateRegistry.
    static void RegisterTemplates();

    bool Inited() const override { return _inited; }
    const std::string& Name() const override { return PlatformName; }

    // Checks that the templates are registered, then reports the start.
    void Initialize() override;
    void RecacheAds() override {}
    void SetConsentState(bool) override {}

    // The controller's IsRewardEnabled.
    bool IsRewardedReady() override;
    // Opens the rewarded panel. Its reward button runs rewardCallback; its
    // close button raises OnRewardedClosed, then runs closeCallback. False
    // (after closeCallback) when no panel could be made.
    bool ShowRewardedVideo(const std::string& placement, std::function<void()> closeCallback,
                           std::function<void()> rewardCallback) override;
    void RequestRewardedVideo() override {}
    void SetRewardedVideoExpirationTime(std::int32_t) override {}
    void SetRewardedVideoExpired() override {}

    // The controller's IsInited.
    bool IsInterstitialReady() override;
    // Opens the interstitial panel; its close button raises
    // OnInterstitialClosed, then runs closeCallback. False (after
    // closeCallback) when no panel could be made.
    bool ShowInterstitial(const std::string& placement, std::function<void()> closeCallback) override;
    void RequestInterstitial() override {}
    void SetInterstitialExpirationTime(std::int32_t) override {}
    void SetInterstitialExpired() override {}

    // Replaces the banner shown before; hides it while the controller has the banner off.
    void ShowBanner() override;
    void HideBanner() override;
    void SetBannerBackground(AdColor) override {}
    float GetBannerHeight() override { return kBannerHeightPixels; }

    void SetController(IAdsController* adsController) override { _adsController = adsController; }
    void SetDependencyState(AdPlatformDependencyState) override {}

    double GetCurrentInterstitialRevenue() override { return 0.0; }
    double GetCurrentRewardedAdRevenue() override { return 0.0; }
    std::shared_ptr<AdInfo> GetInterAdInfo() override { return nullptr; }
    std::shared_ptr<AdInfo> GetRewardedAdInfo() override { return nullptr; }

    // The record every event carries.
    static std::shared_ptr<AdInfo> TestRecord(const std::string& placement);

private:
    engine::Canvas* Canvas();
    engine::Object* Instantiate(const std::string& templateName);
    std::function<void()> WhileAlive(std::function<void()> call) const;
    // A copy of the template on the canvas with its component; without one,
    // closeCallback runs and there is none.
    template <typename Panel>
    Panel* MakePanel(const std::string& templateName, const std::function<void()>& closeCallback);

    bool _inited = false;
    IAdsController* _adsController = nullptr;
    engine::Weak<engine::Canvas> _canvas;
    engine::Weak<MockupAdsBanner> _banner;
    engine::Weak<MockupAdsInterstitial> _interstitial;
    engine::Weak<MockupAdsReward> _rewarded;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace lm
