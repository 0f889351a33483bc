#pragma once
// The game's ads controller: the default controller with the game's banner
// switch (remote ads_on_banners), its settings re-read after a remote fetch,
// and the interstitial placements that remote ad_inter_placements_off
// switches off. Its banner-enabled event is its own; the facade's
// subscribers attach there. Main thread only.

#include <cstdint>

#include "engine/core/Event.h"
#include "monetisation/ads/AdsDefaultController.h"

namespace Client::Scripts::Ads {

class LettermazeAdsController : public lm::AdsDefaultController {
public:
    explicit LettermazeAdsController(lm::IAdsPlatform* platform);

    engine::Event<bool>& OnBannerEnableChange() override { return _onBannerEnableChangeOwn; }

    // The banner may be driven; InitAdsSettings sets it.
    bool IsReadyToShowBanner() const { return _isReadyToShowBanner; }
    void SetReadyToShowBanner(bool ready) { _isReadyToShowBanner = ready; }
    bool OverrideRemoteBannerEnable() const { return _overrideRemoteBannerEnable; }

    // After a fetch that brought values: a banner switched off remotely stays
    // off for this run; the reward delays, the default delay and the switched
    // off placements are read again. Nothing when isFetched is false.
    void OnRemoteConfigFetched(bool isFetched);
    // Every non-empty part of ad_inter_placements_off (comma-separated) is
    // switched off; a placement switched off stays off for the run.
    void SetInterstitialPlacements();
    // enabled is false while the player owns no-ads: interstitials follow it,
    // the banner follows it and the game's banner switch.
    void OnAdsChanged(bool enabled) override;
    void SetActiveBanners(bool active);
    void SetEnableBanner(bool status) { _overrideRemoteBannerEnable = status; }

    // The minimum time between interstitials: inter_delay once
    // days_of_special_inter_delay days have passed since the install date,
    // inter_delay_special before.
    static std::int32_t DefaultInterstitialDelay();

private:
    bool _overrideRemoteBannerEnable = true;
    bool _isReadyToShowBanner = false;
    engine::Event<bool> _onBannerEnableChangeOwn;
};

}  // namespace Client::Scripts::Ads
