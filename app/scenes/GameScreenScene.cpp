#include "app/scenes/GameScreenScene.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/scenes/GameStartup.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/GameConstants.h"
#include "game/GameManager.h"
#include "game/economy/ShopContainer.h"
#include "game/level/EmbeddedPath.h"
#include "game/screen/UIGameScreen.h"
#include "monetisation/ads/AdsManager.h"
#include "runtime/GameLifetimeScope.h"
#include "runtime/NetworkConnectionChecker.h"
#include "ui/tools/WhiteScreen.h"
#include "ui/windows/IWindowsManager.h"

namespace app {
namespace {

using Client::AppData;
using Client::Managers::GameManager;

constexpr float kWhiteHideDelay = 0.1f;

// The game's root scope: the framework's registrations, then the game's.
class GameScreenScope : public lm::GameLifetimeScope {
protected:
    void Configure(engine::di::ScopeBuilder& builder) override {
        GameLifetimeScope::Configure(builder);
        if (auto shipped = lm::EmbeddedPath::Load())
            _embeddedPath = std::move(*shipped);
        else
            engine::Log::Error("[GameScreenScene] the shipped-level list is unreadable: no shipped levels");
        builder.Instance<lm::EmbeddedPath>(_embeddedPath);
        builder.ComponentOnNewObject<GameManager>(GameManager::kObjectName, {.dontDestroyOnLoad = true});
        builder.Singleton<AppData>();
        builder.Singleton<Client::ShopContainer>();
    }

private:
    lm::EmbeddedPath _embeddedPath;
};

class GameScreenSceneState : public engine::Component {
public:
    void Start() override {
        const engine::Weak<GameScreenSceneState> self(this);
        GameStartup::Run([self] {
            if (auto* state = self.Get()) state->AfterConsent();
        });
    }

private:
    void AfterConsent() {
        auto* scope = engine::Object::Create("GameLifetimeScope")->AddComponent<GameScreenScope>();
        const engine::di::Scope& container = *scope->Container();
        _windows = &container.Resolve<lm::IWindowsManager>();
        _appData = &container.Resolve<AppData>();
        _gameManager = &container.Resolve<GameManager>();
        container.Resolve<Client::ShopContainer>();
        if (!lm::WhiteScreen::Instance())
            engine::templates::TemplateRegistry::Instantiate(std::string(lm::WhiteScreen::kTemplateName));
        AppData::IsHidedSplashScreen = true;
        const engine::Weak<GameScreenSceneState> self(this);
        _gameManager->LoadSavedProgress([self] {
            if (auto* state = self.Get()) state->StartGame();
        });
    }

    // The main menu's play button.
    void StartGame() {
        const int n = AppData::ClassicGamesEnded();
        const engine::Weak<GameScreenSceneState> self(this);
        auto open = [self](std::optional<lm::ProgressManager::LevelModel> level) {
            if (auto* state = self.Get()) state->OpenGameScreen(std::move(level));
        };
        if (_appData->IsExistLevel(n)) {
            _appData->LoadLocalLevel(n, open, false);
            return;
        }
        if (!lm::NetworkConnectionChecker::IsConnected()) {
            engine::Log::Warning("[GameScreenScene] level {} is not on the device and the device is offline", n);
            return;
        }
        _appData->PreloadLevel(n, AppData::LevelExpected(), nullptr, [self, n, open](bool saved) {
            auto* state = self.Get();
            if (!state) return;
            if (!saved) {
                engine::Log::Warning("[GameScreenScene] level {} could not be downloaded", n);
                return;
            }
            state->_appData->LoadLocalLevel(n, open, false);
        });
    }

    void OpenGameScreen(std::optional<lm::ProgressManager::LevelModel> level) {
        if (!level) {
            engine::Log::Warning("[GameScreenScene] level {} could not be read", AppData::ClassicGamesEnded());
            return;
        }
        lm::IWindowsManager* windows = _windows;
        auto show = [windows, level = std::move(*level)] {
            auto* screen = windows->GetWindow<Client::UIGameScreen>();
            screen->Initialize(level, 1, false, false, true, false);
            windows->ShowFastWindow(screen);
            screen->OpenPetTutorial();
            lm::AdsManager::ShowInterstitial(Client::GameConstants::AdsPlacement::LevelStart, [](bool) {
                if (auto* white = lm::WhiteScreen::Instance()) white->Hide({}, kWhiteHideDelay);
            });
        };
        if (auto* white = lm::WhiteScreen::Instance())
            white->Show(std::move(show));
        else
            show();
    }

    lm::IWindowsManager* _windows = nullptr;
    AppData* _appData = nullptr;
    GameManager* _gameManager = nullptr;
};

void Build(engine::Scene&) { engine::Object::Create("GameScreenScene")->AddComponent<GameScreenSceneState>(); }

}  // namespace

void GameScreenScene::Register() { engine::SceneManager::Register(kName, Build); }

}  // namespace app
