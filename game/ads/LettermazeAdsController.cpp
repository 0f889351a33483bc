/*
 * Applies remote settings and the no-ads state to the inherited ads controller. A successful fetch
 * updates the banner flag, delays and placements; a change of ads ownership recomputes the
 * interstitial and banner flags. Both paths share the inherited banner flag, and the ready flag
 * holds back direct banner switching until it is set.
 */
#include "game/ads/LettermazeAdsController.h"

#include "game/AppData.h"
#include "game/RemoteKey.h"
#include "runtime/DateTime.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Client::Scripts::Ads {
namespace {
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using lm::RemoteKey;
}  // namespace

LettermazeAdsController::LettermazeAdsController(lm::IAdsPlatform* platform) : AdsDefaultController(platform) {}

// The comparison is strict: with 3 days and an install on the 1st at noon, the special delay still
// applies at noon on the 4th and ends just after.
std::int32_t LettermazeAdsController::DefaultInterstitialDelay() {
    const lm::DateTime specialEnd = AppData::InstallDate().AddDays(Remote::GetInt(RemoteKey::days_of_special_inter_delay));
    return lm::DateTime::Now() > specialEnd ? Remote::GetInt(RemoteKey::inter_delay)
                                            : Remote::GetInt(RemoteKey::inter_delay_special);
}

void LettermazeAdsController::OnRemoteConfigFetched(bool isFetched) {
    if (!isFetched) return;
    // A fetch can only switch the banner off.
    _isBannerEnabled = _isBannerEnabled && Remote::GetBool(RemoteKey::ads_on_banners);
    SetAfterRewardInterDelay(Remote::GetInt(RemoteKey::time_reward_inter_delay));
    SetRewardResetInterDelay(Remote::GetBool(RemoteKey::reward_inter_delay));
    SetDefaultInterstitialDelay(DefaultInterstitialDelay());
    SetInterstitialPlacements();
    if (_isReadyToShowBanner) SetBannerActive(_isBannerEnabled);
}

// Empty parts are skipped, so "a,,b" switches off a and b. Spaces are not trimmed and become part
// of the name.
void LettermazeAdsController::SetInterstitialPlacements() {
    const std::string off = Remote::GetString(RemoteKey::ad_inter_placements_off);
    std::size_t start = 0;
    while (start < off.size()) {
        std::size_t end = off.find(',', start);
        // The last part has no comma; ending it at the text's size puts start past the end and
        // stops the loop.
        if (end == std::string::npos) end = off.size();
        if (end > start) SetCustomInterstitialPlaceActive(off.substr(start, end - start), false);
        start = end + 1;
    }
}

void LettermazeAdsController::OnAdsChanged(bool enabled) {
    _requestAdsTime = lm::DateTime::Now();
    _isAdsRequested = true;
    _isInterEnabled = enabled;
    // Read before the flag is overwritten, for the comparison below.
    const bool old = _isBannerEnabled;
    _isBannerEnabled = enabled && _overrideRemoteBannerEnable;
    RecacheAds();
    if (old == enabled && _isBannerVisible == enabled) return;
    _onBannerEnableChangeOwn(enabled);
    UpdateBanner();
}

void LettermazeAdsController::SetActiveBanners(bool active) {
    if (_isReadyToShowBanner) SetBannerActive(active);
}

}  // namespace Client::Scripts::Ads
