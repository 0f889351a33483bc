/*
 * Runs the boot's steps in order, from the outside services to the consent step. Run starts the
 * StartUp routine on the shared host; it calls StartServices, creates the ads controller, waits
 * for remote configuration, and then sets up the store and the consent step. OnRemoteConfigFetched
 * is applied once as soon as the configuration is ready and again after every fetch. The services
 * are set up only where the caller has not done so, which lets GameDevStartup choose its own
 * first.
 */
#include "app/scenes/GameStartup.h"

#include <utility>

#include "engine/core/Event.h"
#include "engine/di/Scope.h"
#include "engine/routine/Routine.h"
#include "data/DM.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "game/ads/LettermazeAdsController.h"
#include "game/boot/InitializeInstaller.h"
#include "game/economy/ShopContainer.h"
#include "game/store/IapController.h"
#include "monetisation/consent/GDPRWindow.h"
#include "monetisation/consent/KolbrinLegal.h"
#include "monetisation/store/StoreManager.h"
#include "runtime/CoroutineManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigService.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"
#include "ui/localization/LocalizationManager.h"

namespace app {
namespace {
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;

engine::Routine StartUp(std::function<void()> afterConsent) {
    GameStartup::StartServices();
    Client::InitializeInstaller::CreateAdsController();
    engine::NextFrame frame;
    co_await frame;
    // Static, because the connection must outlast this routine, which ends once the consent step
    // is started. It is made before the wait, so a fetch that completes meanwhile is still
    // handled.
    static engine::Connection fetches;
    fetches = Remote::OnFetchComplete.Connect([](bool isFetched) { GameStartup::OnRemoteConfigFetched(isFetched); });
    engine::WaitUntil started{[] { return Remote::IsInitialized(); }};
    co_await started;
    // Applies the configuration at hand without waiting for a fetch; false says that none has
    // completed. The ads controller already exists by now.
    GameStartup::OnRemoteConfigFetched(false);
    lm::StoreManager::Initialize(std::make_shared<Client::Store::IapController>(lm::StoreManager::Platform()));
    engine::NextFrame logo;
    co_await logo;
    // The flag is ignored, so afterConsent runs whichever value the consent step reports.
    GameStartup::StartConsentStep([afterConsent](bool) {
        if (afterConsent) afterConsent();
    });
}

}  // namespace

void GameStartup::StartServices() {
    lm::DM::Initialize();
    // The service must be in place before remote configuration is initialised on the next line.
    if (!lm::RemoteConfigServices::Service())
        lm::RemoteConfigServices::Register(std::make_shared<lm::FirebaseRemoteConfigService>(), nullptr);
    if (!Remote::IsInitialized()) Remote::Initialize(Client::RemoteConfig::RemoteInfo::defaults());
    // After GameDevStartup this is skipped, and analytics stays on the Firebase platform chosen
    // there.
    if (!lm::AnalyticsManager::IsInited()) {
        lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Engine, lm::AnalyticPlatforms::Engine);
        lm::AnalyticsManager::Initialize();
    }
    // Only started here, not awaited: the texts may still be loading when StartServices returns,
    // so code that needs them has to wait for IsLoaded.
    lm::CoroutineManager::StartCoroutineStatic(
        lm::LocalizationManager::Initialize(lm::SystemLanguage::Unknown, true, std::nullopt));
}

int GameStartup::CmpDays() { return Client::InitializeInstaller::CmpDays(); }

void GameStartup::StartConsentStep(std::function<void(bool)> onGdprSuccessAccepted) {
    auto* window =
        engine::templates::TemplateRegistry::Instantiate<lm::GDPRWindow>(std::string(lm::GDPRWindow::kTemplateName));
    Client::InitializeInstaller::StartConsentStep(window, std::move(onGdprSuccessAccepted));
}

void GameStartup::Run(std::function<void()> afterConsent) {
    lm::CoroutineManager::StartCoroutineStatic(StartUp(std::move(afterConsent)));
}

void GameStartup::OnRemoteConfigFetched(bool isFetched) { Client::InitializeInstaller::OnRemoteConfigFetched(isFetched); }

// AppData is created on the first call and the same object is registered in each scope built
// later, while ShopContainer is a singleton of its scope.
std::shared_ptr<engine::di::Scope> GameStartup::BuildGameScope() {
    // The settings object lives as long as the process, as the game's does.
    static Client::AppData appData;
    engine::di::ScopeBuilder builder;
    builder.Instance<Client::AppData>(appData);
    builder.Singleton<Client::ShopContainer>();
    return engine::di::Scope::Build(std::move(builder), nullptr, "game");
}

}  // namespace app
