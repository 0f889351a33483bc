/*
 * Opens the player's next level in the real game screen once the development start-up has
 * finished. Start runs GameDevStartup; OnReady takes the game's objects from the root scope and
 * loads the saved progress; StartGame finds the level on the device or downloads it;
 * OpenGameScreen shows it. Each stage begins in the callback of the one before, and those
 * callbacks hold the component weakly, so a scene that has gone ends the chain quietly. A failure
 * is logged and leaves the scene without a game screen.
 */
#include "app/scenes/GameScreenScene.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/scenes/GameDevStartup.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/ScenePath.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/boot/ClientLifetimeScope.h"
#include "game/economy/ShopContainer.h"
#include "game/screen/UIGameScreen.h"
#include "runtime/NetworkConnectionChecker.h"
#include "ui/menu/MainMenuWindow.h"
#include "ui/windows/WindowsManager.h"

namespace app {
namespace {

using Client::AppData;
using Client::Managers::GameManager;

class GameScreenSceneState : public engine::Component {
public:
    void Start() override {
        const engine::Weak<GameScreenSceneState> self(this);
        GameDevStartup::Run(GetObject(), [self](lm::WindowsManager& windows) {
            if (auto* state = self.Get()) state->OnReady(windows);
        });
    }

private:
    // The root scope is built: the start routine's progress load, then the level.
    void OnReady(lm::WindowsManager& windows) {
        _windows = &windows;
        // The path has to match the object name that GameDevStartup gives the scope.
        engine::Object* scopeObject = engine::ScenePath::Find("//GameLifetimeScope");
        auto* scope = scopeObject ? scopeObject->GetComponent<Client::ClientLifetimeScope>() : nullptr;
        if (!scope || !scope->Container()) {
            engine::Log::Error("[GameScreenScene] the game's scope is missing");
            return;
        }
        const engine::di::Scope& container = *scope->Container();
        _appData = &container.Resolve<AppData>();
        _gameManager = &container.Resolve<GameManager>();
        // The result is dropped: the call is there so that the container provides the wallet
        // before a level opens.
        container.Resolve<Client::ShopContainer>();
        // This start-up shows no splash screen, so the flag is set by hand, before any progress or
        // level is loaded.
        AppData::IsHidedSplashScreen = true;
        const engine::Weak<GameScreenSceneState> self(this);
        _gameManager->LoadSavedProgress([self] {
            if (auto* state = self.Get()) state->StartGame();
        });
    }

    // The main menu's play button.
    void StartGame() {
        // The count of ended games serves directly as the number of the next level: with 12 ended,
        // level 12 is looked up, loaded or downloaded.
        const int n = AppData::ClassicGamesEnded();
        const engine::Weak<GameScreenSceneState> self(this);
        // Shared by the local and the download path, so both end in OpenGameScreen; an empty level
        // is dealt with there.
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
        // The download only stores the level. Once saved it is read back through LoadLocalLevel,
        // just as a level already on the device is.
        _appData->PreloadLevel(n, AppData::LevelExpected(), nullptr, [self, n, open](bool saved) {
            auto* state = self.Get();
            // The scene may have closed during the download, and state is needed below to reach
            // _appData.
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
        // _windows was set in OnReady, before the progress load that leads here.
        UI::MainMenuWindow::OpenGameScreen(*_windows, std::move(level), nullptr);
    }

    lm::WindowsManager* _windows = nullptr;
    AppData* _appData = nullptr;
    GameManager* _gameManager = nullptr;
};

void Build(engine::Scene&) { engine::Object::Create("GameScreenScene")->AddComponent<GameScreenSceneState>(); }

}  // namespace

void GameScreenScene::Register() {
    GameDevStartup::RegisterTemplates();
    engine::SceneManager::Register(kName, Build);
}

}  // namespace app
