/*
 * Runs the game's start in two coroutines joined by the consent step. StartRoutine prepares data,
 * analytics, texts, ads, remote configuration and the store, then shows the logo; the end of the
 * consent step starts AfterConsentRoutine, which builds the game's scope, loads the main scene,
 * hides the splash, starts the game manager and audio, and removes the boot. Both hold the boot
 * object only weakly and look it up again after a wait before using its fields. Remote values are
 * applied through OnRemoteConfigFetched, once with what is at hand and again after each fetch, so
 * what it calls must bear repeating.
 */
#include "game/boot/InitializeInstaller.h"

#include <clocale>
#include <locale>
#include <map>
#include <optional>
#include <utility>

#include "data/DM.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/di/Scope.h"
#include "engine/native/ProcessMemory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/EngineAnalyticsStandIn.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/tween/Tween.h"
#include "game/GameAnalyticsBridge.h"
#include "game/GameConstants.h"
#include "game/GameManager.h"
#include "game/RemoteInfo.h"
#include "game/boot/ClientLifetimeScope.h"
#include "game/boot/Splash.h"
#include "game/store/IapController.h"
#include "game/tutorial/UITutorialScreen.h"
#include "monetisation/consent/GDPRWindow.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/CoroutineManager.h"
#include "runtime/MainTimer.h"
#include "runtime/VibrationManager.h"
#include "services/VersionManager.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/backend/FirebaseAnalyticsService.h"
#include "services/device/GeoTool.h"
#include "services/device/StatusBarWrapper.h"
#include "services/notifications/NotificationsManager.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"
#include "services/startup/FirebaseManager.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/ShopWindow.h"
#include "ui/menu/MainMenuWindow.h"
#include "game/economy/PetManager.h"
#include "ui/windows/WindowsConfig.h"
#include "ui/windows/WindowsManager.h"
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

// Does nothing while the audio helper or its music source is missing, so an ad event may come
// before either exists.
void SetMusicVolume(float volume) {
    lm::AudioManagerHelper* helper = lm::AudioManagerHelper::Instance();
    if (engine::audio::AudioSource* music = helper ? helper->BackgroundMusicSource() : nullptr) music->SetVolume(volume);
}

// The music falls silent while a full-screen ad plays.
void AttachMusicOnce() {
    // InitAdsSettings comes here at boot and after each fetch; the flag keeps the handlers from
    // being connected twice.
    static engine::ConnectionSet handlers;
    static bool attached = false;
    if (attached) return;
    attached = true;
    handlers += AdsManager::OnBeforeInterstitialShow.Connect([] { SetMusicVolume(0.0f); });
    handlers += AdsManager::OnBeforeRewardShow.Connect([] { SetMusicVolume(0.0f); });
    // The volume returns to the fixed constant, not to whatever it was before the ad.
    handlers += AdsManager::OnAfterInterstitialShow.Connect([] { SetMusicVolume(kMusicVolume); });
    handlers += AdsManager::OnAfterRewardShow.Connect([] { SetMusicVolume(kMusicVolume); });
}

// Reads the consent at the moment of sending, so a send delayed by a lost connection carries the
// latest answer.
void SendConsentState() { AdsManager::SetConsentState(lm::KolbrinLegal::IsAdsConsentGranted()); }

// The networks get the consent state now when online, else once the
// connection comes up; and again whenever a consent form closes (attached
// once, before the consent step takes its snapshot of the subscribers).
void PassConsentState() {
    static engine::Connection formClosed;
    static engine::Connection connected;
    if (!formClosed.Connected()) formClosed = lm::KolbrinLegal::OnConsentFormClosed.Connect(SendConsentState);
    // Drops a wait left by an earlier call, so repeated calls while offline still lead to one
    // send.
    connected.Disconnect();
    if (lm::NetworkConnectionChecker::IsConnectionReachable()) {
        SendConsentState();
        return;
    }
    connected = lm::NetworkConnectionChecker::OnInternetConnected.Connect([] {
        // Disconnects first, so only the first connection after the call sends the state and later
        // reconnections do not.
        connected.Disconnect();
        SendConsentState();
    });
}

using Audio = lm::AudioManager<lm::AudioKeys::SoundClip>;

// The analytics platforms of the game, and the main one.
constexpr lm::AnalyticPlatforms kAnalytics =
    lm::AnalyticPlatforms::Firebase | lm::AnalyticPlatforms::Adjust | lm::AnalyticPlatforms::Facebook;

// Waits for a tween (a killed tween counts as ended).
engine::WaitUntil TweenEnded(engine::Tween tween) {
    return engine::WaitUntil{[tween] { return !tween.IsActive(); }};
}

}  // namespace

// To be called before the boot's coroutine uses the parts. The splash may be null, in which case
// the logo and the hiding are skipped. The last argument is a template name, instantiated only
// after the consent step.
void InitializeInstaller::SetParts(Splash* splash, lm::GDPRWindow* gdprWindow,
                                   std::shared_ptr<lm::WindowsConfig> windowsConfig, std::string sceneContextTemplate) {
    _splash = splash;
    _gdprWindow = gdprWindow;
    _windowsConfig = std::move(windowsConfig);
    _sceneContext = std::move(sceneContextTemplate);
}

// The connections live in a function static rather than in the boot object, because fetches and
// links can still arrive after that object has been destroyed.
engine::ConnectionSet& InitializeInstaller::StaticHandlers() {
    static engine::ConnectionSet handlers;
    return handlers;
}

void InitializeInstaller::Awake() {
    lm::StatusBarWrapper::Initialize();
    engine::MainThreadQueue::Post([] {});
    lm::MainTimer::Exists();
}

// The coroutine is run by CoroutineManager, not by this object, so it does not end with the
// object; that is why it gets a weak reference.
void InitializeInstaller::Start() {
    lm::CoroutineManager::StartCoroutineStatic(StartRoutine(engine::Weak<InitializeInstaller>(this)));
}

// The first half of the boot. Between the first wait and step 5 it makes static calls only, so the
// boot object is not looked up again until its splash is needed.
engine::Routine InitializeInstaller::StartRoutine(engine::Weak<InitializeInstaller> self) {
    InitializeInstaller* boot = self.Get();
    if (!boot) co_return;
    // 1: run settings, version, data, install date, analytics.
    boot->GetObject().DontDestroyOnLoad();
    engine::Log::Info("[InitializeInstaller] multi-touch off: the desktop has a single pointer");
    engine::Log::Info("[InitializeInstaller] target frame rate {}: the frame loop paces itself", kTargetFrameRate);
    engine::Log::Info("[InitializeInstaller] screen sleep timeout {} s: the desktop keeps its own", kSleepTimeoutSeconds);
    lm::StatusBarWrapper::SetActive(false, lm::StatusBarTheme::Light);
    lm::VersionManager::Initialize(1, false);
    lm::DM::Initialize();
    // Written only when no date is stored and this is the first session; an install without a date
    // that is already in a later session keeps MinValue. The day is stored at midnight.
    if (AppData::InstallDate() == lm::DateTime::MinValue() && lm::SessionManager::IsThisFirstSession())
        AppData::SetInstallDate(lm::DateTime::Now().Date());
    lm::FirebaseAnalyticsService::Register();
    lm::AnalyticsClient::Register();
    GameAnalyticsBridge::Install();
    lm::AnalyticsManager::PreInitialize(kAnalytics, lm::AnalyticPlatforms::Firebase);
    lm::AnalyticsManager::Initialize();
    engine::NextFrame step1;
    co_await step1;

    // 2: the language and its texts.
    if (!engine::PlayerPrefs::HasKey(AppData::Keys::CurrentLanguage))
        AppData::SetCurrentLanguagePrefsOnly(AppData::CurrentLanguage());
    {
        // Awaited to its end, so the logo and the consent window come after the texts.
        engine::Routine texts = lm::LocalizationManager::Initialize(
            static_cast<lm::SystemLanguage>(AppData::CurrentLanguage()), true, std::nullopt);
        co_await texts;
    }

    // 3: the game's ads controller.
    CreateAdsController();
    engine::NextFrame step3;
    co_await step3;

    // 4: the Firebase services and remote configuration.
    lm::FirebaseManager::Initialize();
    // Connected before Remote::Initialize, so a fetch that ends early is not missed. The ads
    // controller already exists from step 3, as the handler passes the result on to it.
    StaticHandlers() += Remote::OnFetchComplete.Connect([](bool isFetched) { OnRemoteConfigFetched(isFetched); });
    lm::RemoteConfigServices::UseFirebase();
    Remote::Initialize(RemoteConfig::RemoteInfo::defaults());
    // Waits for the services to be initialised, not for a fetch to finish; this is why the next
    // step applies the settings with false.
    engine::WaitUntil started{[] { return lm::FirebaseManager::IsInitialized() && Remote::IsInitialized(); }};
    co_await started;

    // 5: the ads settings so far, the store, the logo.
    OnRemoteConfigFetched(false);
    lm::StoreManager::Initialize(std::make_shared<Store::IapController>(lm::StoreManager::Platform()));
    // The waits above may have outlasted the boot object, so the old pointer is not reused.
    boot = self.Get();
    if (!boot) co_return;
    if (boot->_splash) {
        engine::WaitUntil logo = TweenEnded(boot->_splash->ShowLogo());
        co_await logo;
    }

    // 6: "splash_show" and the consent step.
    boot = self.Get();
    if (!boot) co_return;
    lm::AnalyticsManager::LogShowSplash();
    // The answer itself is not used here: the second half starts whether consent was accepted or
    // not.
    StartConsentStep(boot->_gdprWindow, [self](bool) {
        lm::CoroutineManager::StartCoroutineStatic(AfterConsentRoutine(self));
    });
}

// The second half of the boot. The scope comes first, as the windows manager and the game manager
// are resolved from it and the main scene's builder looks for it.
engine::Routine InitializeInstaller::AfterConsentRoutine(engine::Weak<InitializeInstaller> self) {
    InitializeInstaller* boot = self.Get();
    if (!boot) co_return;
    // 1: notifications, the engine analytics, the game's scope.
    lm::NotificationsManager::Instance().Initialize(kUrlScheme);
    engine::sdk::engine_analytics::EngineAnalytics::ResumeInitialization();
    auto* scopeObject = engine::templates::TemplateRegistry::Instantiate(boot->_sceneContext);
    boot->_createdSceneContext = scopeObject ? scopeObject->GetComponent<ClientLifetimeScope>() : nullptr;
    // Everything below needs the container, so without it the boot ends here, with the splash
    // still up and the main scene not loaded.
    if (!boot->_createdSceneContext || !boot->_createdSceneContext->Container()) {
        engine::Log::Error("[InitializeInstaller] the game's scope '{}' could not be built", boot->_sceneContext);
        co_return;
    }
    const engine::di::Scope& container = *boot->_createdSceneContext->Container();
    // The config setter is called on the concrete class; with another implementation of the
    // interface the cast gives null and the config is not handed over.
    boot->_windowsManager = dynamic_cast<lm::WindowsManager*>(&container.Resolve<lm::IWindowsManager>());
    boot->_gameManager = &container.Resolve<Managers::GameManager>();
    if (boot->_windowsManager) boot->_windowsManager->SetWindowsConfig(boot->_windowsConfig);
    if (!lm::WhiteScreen::Instance())
        engine::templates::TemplateRegistry::Instantiate(std::string(lm::WhiteScreen::kTemplateName));
    // The openers are installed before the main scene loads and the game manager starts, so both
    // find them in place.
    lm::ShopWindow::InstallShopOpener();
    ::UI::MainMenuWindow::InstallMenuOpener();
    Scripts::UI::UI::Screens::UITutorialScreen::InstallTutorialOpener();
    PetManager::RegisterAnalyticsGetters();
    engine::NextFrame step1;
    co_await step1;

    // 2: the notification answer once per install, then the main scene.
    if (!engine::PlayerPrefs::HasKey(GameConstants::Analytics::NotificationPermissionAcceptKey)) {
        // The key is saved before the event is sent, so a quit in between loses the event rather
        // than sending it twice.
        engine::PlayerPrefs::SetInt(GameConstants::Analytics::NotificationPermissionAcceptKey, 1);
        engine::PlayerPrefs::Save();
        lm::AnalyticsManager::SendNotificationPermissionAction(
            lm::NotificationsManager::Instance().IsNotificationsAllowed() ? "ok" : "cancel");
    }
    // Additive, so the boot scene and its splash stay up while the main scene is built; the boot
    // scene is unloaded at the end.
    engine::SceneManager::Load(kMainScene, engine::LoadSceneMode::Additive);
    engine::NextFrame loaded;
    co_await loaded;

    // 3, 4: the splash goes.
    boot = self.Get();
    if (!boot) co_return;
    if (Splash* splash = boot->_splash) {
        // The tween may also end by being killed, so the splash's own hidden mark is awaited after
        // it.
        engine::WaitUntil hidden = TweenEnded(splash->HideSplash());
        co_await hidden;
        engine::Weak<Splash> weakSplash(splash);
        engine::WaitUntil marked{[weakSplash] {
            Splash* s = weakSplash.Get();
            // A splash destroyed in the meantime counts as hidden; otherwise this wait would never
            // end.
            return !s || s->IsHidden();
        }};
        co_await marked;
    }

    // 5: the game manager's start.
    boot = self.Get();
    if (!boot) co_return;
    // Set before the game manager's start is run, so that code already sees the splash as gone.
    AppData::IsHidedSplashScreen = true;
    lm::AnalyticsManager::LogHideSplash();
    if (Managers::GameManager* manager = boot->_gameManager) {
        engine::Routine start = manager->InitializeCoroutine();
        co_await start;
    }

    // 6: audio, haptics, links; the boot goes.
    Audio::Initialize(DefaultMusic, DefaultSounds);
    Audio::PlayMusic();
    Audio::StartPlayBackgroundMusic();
    lm::VibrationManager::Initialize(DefaultVibration);
    // Connected before CheckStartApplication, so a link reported during that call reaches the
    // handler.
    StaticHandlers() += lm::DeepLinksManager::Instance().OnReceiveDynamicLinkHandle.Connect(
        [](const std::string& type, const lm::DeepLinksManager::Query& query) {
            OnReceiveDynamicLinkHandle(type, query);
        });
    lm::DeepLinksManager::Instance().CheckStartApplication();
    boot = self.Get();
    // The object was marked to outlive its scene, so unloading the boot scene would not remove it.
    // The coroutine runs on CoroutineManager and can still finish the lines below.
    if (boot) engine::Object::Destroy(&boot->GetObject());
    engine::SceneManager::Unload(kBootScene);
    engine::native::ProcessMemory().UnloadUnusedAssets();
}

// Called with false at boot and with the result of each fetch. CheckAb goes first, before the ads
// settings read the configuration. The audio defaults are refreshed only after a successful fetch.
void InitializeInstaller::OnRemoteConfigFetched(bool isFetched) {
    RemoteConfig::RemoteInfo::CheckAb(isFetched);
    InitAdsSettings();
    if (auto* controller = AdsController()) controller->OnRemoteConfigFetched(isFetched);
    if (isFetched) Audio::OnFetchComplete(DefaultMusic, DefaultSounds);
}

void InitializeInstaller::OnReceiveDynamicLinkHandle(const std::string& type,
                                                     const lm::DeepLinksManager::Query& query) {
    if (type != "notification") return;
    // A missing parameter is read as an empty string, so a notification link without its time is
    // still logged, with "" in that place.
    auto read = [&query](const char* name) {
        auto it = query.find(name);
        return it == query.end() ? std::string() : it->second;
    };
    lm::AnalyticsManager::NotificationOpen(read("key"), read("notification_time"));
}

// Handed to the consent code as a function, so it can be asked at a time when the configuration is
// not ready; it then answers -1.
int InitializeInstaller::CmpDays() { return Remote::IsInitialized() ? Remote::GetInt(RemoteKey::cmp_tcf_days) : -1; }

// Only the value 1 means on; 0 or 2 means off. These three are passed as functions, not as values
// read at boot.
bool InitializeInstaller::DefaultMusic() { return Remote::GetInt(RemoteKey::music) == 1; }
bool InitializeInstaller::DefaultSounds() { return Remote::GetInt(RemoteKey::sounds) == 1; }
bool InitializeInstaller::DefaultVibration() { return Remote::GetInt(RemoteKey::vibration) == 1; }

// The window is captured weakly, so a request to show it after it has gone does nothing.
void InitializeInstaller::StartConsentStep(lm::GDPRWindow* gdprWindow, std::function<void(bool)> onEnd) {
    engine::Weak<lm::GDPRWindow> window(gdprWindow);
    lm::KolbrinLegal::Initialize(
        gdprWindow, nullptr, false, CmpDays, kGdprKey,
        [window] {
            lm::GDPRWindow* w = window.Get();
            if (!w) return;
            w->GetObject().SetActive(true);
            w->Show();
        },
        [onEnd = std::move(onEnd)](bool accepted) {
            // Comes before onEnd, so whatever onEnd starts finds the geo service allowed.
            lm::GeoTool::SetServiceAllowed(true);
            if (onEnd) onEnd(accepted);
        });
}

// Without a platform the ads manager's current one is used. The controller is shared with
// AdsManager; a second call replaces it, so do not keep the returned reference beyond that.
Scripts::Ads::LettermazeAdsController& InitializeInstaller::CreateAdsController(lm::IAdsPlatform* platform) {
    _lettermazeAdsController =
        std::make_shared<Scripts::Ads::LettermazeAdsController>(platform ? platform : AdsManager::Platform());
    AdsManager::SetController(_lettermazeAdsController);
    return *_lettermazeAdsController;
}

void InitializeInstaller::InitAdsSettings() {
    // Evaluated when asked, so games ended later count. With inter_start at 3, a first session
    // gives false after 2 games and true after 3; in later sessions it is true from the start.
    AdsManager::SetCustomStartInterCheckGetter([] {
        return !lm::SessionManager::IsThisFirstSession() ||
               AppData::ClassicGamesEnded() >= Remote::GetInt(RemoteKey::inter_start);
    });
    AdsManager::SetRewardResetInterDelay(Remote::GetBool(RemoteKey::reward_inter_delay));
    AdsManager::SetDefaultInterstitialDelay(Scripts::Ads::LettermazeAdsController::DefaultInterstitialDelay());
    AdsManager::SetAfterRewardInterDelay(Remote::GetInt(RemoteKey::time_reward_inter_delay));
    // The skip flags are read on each call, so a change takes effect without running this method
    // again. SkipReward set to true gives false for Rewarded and leaves Interstitial to its own
    // flag.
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
        // The controller and AdsManager get the same value, so a fetch that changes the switch
        // updates both together.
        controller->SetEnableBanner(banner);
        AdsManager::SetBannerActive(banner);
    }
}

}  // namespace Client
