#pragma once
// The boot component of the scene "Boot". At creation it binds the status
// bar, makes the main-thread queue and the frame timer. At start it runs its
// start routine, one step a frame: run settings, version, data layer,
// install date and analytics; the language and the texts; the game's ads
// controller; the Firebase services and remote configuration; the first
// ads settings, the store and the splash logo; "splash_show" and the consent
// step. When the consent's GDPR step ends the after-consent routine builds
// the game's scope, loads "Main", hides the splash, runs the game manager's
// start, starts audio, haptics and links, and then the boot object and its
// scene go.
//
// The fetch and link handlers are static and outlive the boot object. Main
// thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/routine/Routine.h"
#include "services/notifications/DeepLinksManager.h"

namespace Client::Scripts::Ads {
class LettermazeAdsController;
}
namespace Client::Managers {
class GameManager;
}
namespace Client {
class ClientLifetimeScope;
class Splash;
}  // namespace Client
namespace lm {
class IAdsPlatform;
class GDPRWindow;
class WindowsConfig;
class WindowsManager;
}  // namespace lm

namespace Client {

class InitializeInstaller : public engine::Component {
public:
    static constexpr const char* kObjectName = "InitializeInstaller";
    // The scenes of the game, in build order.
    static constexpr const char* kBootScene = "Boot";
    static constexpr const char* kMainScene = "Main";
    static constexpr int kTargetFrameRate = 60;
    static constexpr int kSleepTimeoutSeconds = 90;
    static constexpr float kLogoFadeTime = 0.3f;
    // The store key of the GDPR acceptance.
    static constexpr const char* kGdprKey = "gdpr_accept_value";
    // The scheme of notification links.
    static constexpr const char* kUrlScheme = "lettermaze";

    // The parts the scene sets.
    void SetParts(Splash* splash, lm::GDPRWindow* gdprWindow, std::shared_ptr<lm::WindowsConfig> windowsConfig,
                  std::string sceneContextTemplate);

    void Awake() override;
    void Start() override;

    // Builds the game's ads controller over the ads facade's platform (or
    // the one given), installs it as the facade's controller and keeps it.
    static Scripts::Ads::LettermazeAdsController& CreateAdsController(lm::IAdsPlatform* platform = nullptr);
    // The game's ads controller; null before CreateAdsController.
    static Scripts::Ads::LettermazeAdsController* AdsController() { return _lettermazeAdsController.get(); }

    // The pacing settings from remote values and the install date, the music
    // during full-screen ads (attached once per process), ads activated, the
    // consent state the networks get, the switched-off placements and the
    // banner switch. Needs remote configuration started.
    static void InitAdsSettings();

    // After every remote fetch: the A/B bookkeeping, the ads settings, the ads
    // controller's own handler; when fetched, the audio defaults again.
    static void OnRemoteConfigFetched(bool isFetched);
    // A notification link sends "push_open" with its key and planned time;
    // other links are ignored.
    static void OnReceiveDynamicLinkHandle(const std::string& type, const lm::DeepLinksManager::Query& query);

    // The consent step: the GDPR window (shown when the GDPR platform asks
    // for it), no error view, no blocking flow, the remote day count and the
    // GDPR key; onEnd runs with the step's flag when the GDPR step has ended.
    // Its end handler also allows the country lookup.
    static void StartConsentStep(lm::GDPRWindow* gdprWindow, std::function<void(bool)> onEnd);
    // The remote cmp_tcf_days; -1 until remote configuration has started.
    static int CmpDays();
    // The remote sound, music and vibration defaults.
    static bool DefaultMusic();
    static bool DefaultSounds();
    static bool DefaultVibration();

    // The built game scope, or nullptr before consent.
    ClientLifetimeScope* CreatedSceneContext() const { return _createdSceneContext; }

private:
    static engine::Routine StartRoutine(engine::Weak<InitializeInstaller> self);
    static engine::Routine AfterConsentRoutine(engine::Weak<InitializeInstaller> self);
    // The fetch handler's and link handler's connections (process-wide).
    static engine::ConnectionSet& StaticHandlers();

    lm::WindowsManager* _windowsManager = nullptr;
    Managers::GameManager* _gameManager = nullptr;
    Splash* _splash = nullptr;
    lm::GDPRWindow* _gdprWindow = nullptr;
    std::shared_ptr<lm::WindowsConfig> _windowsConfig;
    std::string _sceneContext;
    ClientLifetimeScope* _createdSceneContext = nullptr;
    static inline std::shared_ptr<Scripts::Ads::LettermazeAdsController> _lettermazeAdsController;
};

}  // namespace Client
