#include "game/boot/InitializeInstaller.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "game/AppData.h"
#include "game/RemoteKey.h"
#include "game/ads/LettermazeAdsController.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/consent/KolbrinLegal.h"
#include "runtime/NetworkConnectionChecker.h"
#include "runtime/SessionManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioManagerHelper.h"

namespace Client {
namespace {
using lm::AdsManager;
using lm::RemoteKey;
using Remote = lm::RemoteConfigManager<RemoteKey>;
// The music's volume once a full-screen ad has closed.
constexpr float kMusicVolume = lm::AudioManager<lm::AudioKeys::SoundClip>::kMusicVolume;

void SetMusicVolume(float volume) {
    lm::AudioManagerHelper* helper = lm::AudioManagerHelper::Instance();
    if (engine::audio::AudioSource* music = helper ? helper->BackgroundMusicSource() : nullptr) music->SetVolume(volume);
}

// The music falls silent while a full-screen ad plays.
void AttachMusicOnce() {
    static engine::ConnectionSet handlers;
    static bool attached = false;
    if (attached) return;
    attached = true;
    handlers += AdsManager::OnBeforeInterstitialShow.Connect([] { SetMusicVolume(0.0f); });
    handlers += AdsManager::OnBeforeRewardShow.Connect([] { SetMusicVolume(0.0f); });
    handlers += AdsManager::OnAfterInterstitialShow.Connect([] { SetMusicVolume(kMusicVolume); });
    handlers += AdsManager::OnAfterRewardShow.Connect([] { SetMusicVolume(kMusicVolume); });
}

void SendConsentState() { AdsManager::SetConsentState(lm::KolbrinLegal::IsAdsConsentGranted()); }

// The networks get the consent state now when online, else once the
// connection comes up; and again whenever a consent form closes (attached
// once, before the consent step takes its snapshot of the subscribers).
void PassConsentState() {
    static engine::Connection formClosed;
    static engine::Connection connected;
    if (!formClosed.Connected()) formClosed = lm::KolbrinLegal::OnConsentFormClosed.Connect(SendConsentState);
    connected.Disconnect();
    if (lm::NetworkConnectionChecker::IsConnectionReachable()) {
        SendConsentState();
        return;
    }
    connected = lm::NetworkConnectionChecker::OnInternetConnected.Connect([] {
        connected.Disconnect();
        SendConsentState();
    });
}

}  // namespace

Scripts::Ads::LettermazeAdsController& InitializeInstaller::CreateAdsController(lm::IAdsPlatform* platform) {
    _lettermazeAdsController =
        std::make_shared<Scripts::Ads::LettermazeAdsController>(platform ? platform : AdsManager::Platform());
    AdsManager::SetController(_lettermazeAdsController);
    return *_lettermazeAdsController;
}

void InitializeInstaller::InitAdsSettings() {
    AdsManager::SetCustomStartInterCheckGetter([] {
        return !lm::SessionManager::IsThisFirstSession() ||
               AppData::ClassicGamesEnded() >= Remote::GetInt(RemoteKey::inter_start);
    });
    AdsManager::SetRewardResetInterDelay(Remote::GetBool(RemoteKey::reward_inter_delay));
    AdsManager::SetDefaultInterstitialDelay(Scripts::Ads::LettermazeAdsController::DefaultInterstitialDelay());
    AdsManager::SetAfterRewardInterDelay(Remote::GetInt(RemoteKey::time_reward_inter_delay));
    AdsManager::SetCustomRewardOrInterCondition([] {
        return std::map<lm::AdType, bool>{{lm::AdType::Rewarded, !AppData::SkipReward},
                                          {lm::AdType::Interstitial, !AppData::SkipInter}};
    });
    AdsManager::SetInterAlwaysLoad(true);
    AttachMusicOnce();
    AdsManager::ActivateAds();
    PassConsentState();
    if (auto* controller = AdsController()) {
        controller->SetInterstitialPlacements();
        controller->SetReadyToShowBanner(true);
        const bool banner = Remote::GetBool(RemoteKey::ads_on_banners);
        controller->SetEnableBanner(banner);
        AdsManager::SetBannerActive(banner);
    }
}

}  // namespace Client
