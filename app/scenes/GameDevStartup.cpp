/*
 * Brings up the game's services and root scope for a development scene, then hands that scene the
 * window manager. Run sets up connectivity, Firebase, remote configuration and analytics, and
 * leaves the rest to GameStartup::Run. When the consent step calls back, AfterConsent waits on the
 * shared routine host for the texts, builds the scope and starts overlay, audio and haptics before
 * it calls ready. The scene is held weakly throughout, since it may go while these steps wait.
 */
#include "app/scenes/GameDevStartup.h"

#include <memory>
#include <string>
#include <utility>

#include "app/scenes/GameStartup.h"
#include "app/scenes/SwitchableConnectivity.h"
#include "data/DM.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/GameAnalyticsBridge.h"
#include "game/boot/ClientLifetimeScope.h"
#include "game/tutorial/UITutorialScreen.h"
#include "game/RemoteKey.h"
#include "engine/routine/Routine.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "runtime/CoroutineManager.h"
#include "runtime/VibrationManager.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/backend/FirebaseAnalyticsService.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"
#include "services/startup/FirebaseManager.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioManagerHelper.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/WindowsManager.h"

namespace app {
namespace {

using Remote = lm::RemoteConfigManager<lm::RemoteKey>;

// As the boot ends: the audio with the switches' remote defaults, and the
// haptics switch.
void StartAudioAndHaptics() {
    // Both checks allow a second start in one process: the template is registered and the helper
    // created only when absent.
    if (!engine::templates::TemplateRegistry::IsRegistered(lm::AudioManagerHelper::kTemplateName))
        lm::AudioManagerHelper::RegisterTemplate();
    if (!lm::AudioManagerHelper::Instance())
        engine::templates::TemplateRegistry::Instantiate(lm::AudioManagerHelper::kTemplateName);
    using Audio = lm::AudioManager<lm::AudioKeys::SoundClip>;
    // The switches go in as functions, so the remote values are read when they are called. Remote
    // configuration is already up, because GameStartup waits for it before the consent step.
    Audio::Initialize([] { return Remote::GetBool(lm::RemoteKey::music); },
                      [] { return Remote::GetBool(lm::RemoteKey::sounds); });
    Audio::PlayMusic();
    Audio::StartPlayBackgroundMusic();
    lm::VibrationManager::Initialize([] { return Remote::GetBool(lm::RemoteKey::vibration); });
}

// As the boot, the game starts with its texts loaded.
engine::Routine AfterConsent(engine::Weak<engine::Object> scene, std::function<void(lm::WindowsManager&)> ready) {
    engine::WaitUntil loaded{[] { return lm::LocalizationManager::IsLoaded(); }};
    co_await loaded;
    // Frames may pass during the wait, so the scene is checked after it; with the scene gone, no
    // scope is built.
    if (!scene.Get()) co_return;
    // The next line resolves from the scope, so its container must exist as soon as the component
    // is added. GameScreenScene finds this object by its name.
    auto* scope = engine::Object::Create("GameLifetimeScope")->AddComponent<Client::ClientLifetimeScope>();
    // If the registered manager is of another type the cast gives null: ready is then skipped,
    // though the overlay and audio still start.
    auto* windows = dynamic_cast<lm::WindowsManager*>(&scope->Container()->Resolve<lm::IWindowsManager>());
    if (!lm::WhiteScreen::Instance())
        engine::templates::TemplateRegistry::Instantiate(std::string(lm::WhiteScreen::kTemplateName));
    StartAudioAndHaptics();
    Client::Scripts::UI::UI::Screens::UITutorialScreen::InstallTutorialOpener();
    if (windows && ready) ready(*windows);
}

}  // namespace

void GameDevStartup::RegisterTemplates() { lm::MockupAdsPlatform::RegisterTemplates(); }

void GameDevStartup::Run(engine::Object& sceneObject, std::function<void(lm::WindowsManager&)> ready) {
    engine::native::SetConnectivity(std::make_shared<SwitchableConnectivity>());
    lm::FirebaseManager::Initialize();
    // Has to precede GameStartup::Run, whose StartServices registers its own service only when
    // none is set.
    lm::RemoteConfigServices::UseFirebase();
    lm::FirebaseAnalyticsService::Register();
    lm::AnalyticsClient::Register();
    Client::GameAnalyticsBridge::Install();
    if (!lm::AnalyticsManager::IsInited()) {
        // Once this has run, StartServices finds analytics initialised and leaves out its Engine
        // platform.
        lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Firebase, lm::AnalyticPlatforms::Firebase);
        lm::AnalyticsManager::Initialize();
    }
    lm::VibrationManager::Initialise();
    // The data layer, remote configuration and the localisation start come
    // first in GameStartup, then the ads, the store and the consent step.
    engine::Weak<engine::Object> scene(&sceneObject);
    // The callback only starts a routine, which keeps its own copies of scene and ready and so
    // outlives the callback.
    GameStartup::Run([scene, ready = std::move(ready)] {
        lm::CoroutineManager::StartCoroutineStatic(AfterConsent(scene, ready));
    });
}

}  // namespace app
