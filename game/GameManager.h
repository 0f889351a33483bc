#pragma once
// The long-lived hub between the boot sequence and the screens: a component
// on its own object "GameManager", a singleton of the game's scope kept
// across scene loads. While a level is played it holds the play engine of
// the level on screen (set by the engine when it starts a level, cleared
// when it is disposed) and the current in-level progress (set from the
// progress file at start and by every save of the engine, read by the
// engine when a level starts, dropped when a level is won).
//
// Injected: the window manager and AppData. The hooks below are empty; the
// currency panels call SetPauseGameplay around the shop. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/di/Injection.h"
#include "game/level/LevelProgress.h"

namespace lm {
class IWindowsManager;
}
namespace Quillon {
class Game;
}

namespace Client {
class AppData;
}

namespace Client::Managers {

class GameManager : public engine::Component, public engine::di::IInjectable, public engine::di::IInitializable {
public:
    static constexpr const char* kObjectName = "GameManager";

    void Inject(const engine::di::Scope& scope) override;
    // The container's start-up call; nothing to do.
    void Initialize() override {}
    // Called by the play engine when it disposes itself; nothing to do.
    virtual void Dispose() {}

    const std::optional<lm::ProgressManager::LevelProgress>& CurrentProgress() const { return _currentProgress; }
    void SetCurrentProgress(std::optional<lm::ProgressManager::LevelProgress> progress) {
        _currentProgress = std::move(progress);
    }

    // The engine of the level on screen, or nullptr.
    Quillon::Game* Game() const { return _game; }
    void SetGame(Quillon::Game* game) { _game = game; }
    void DisposeGame() { _game = nullptr; }

    // Hooks of other game modes; nothing to do.
    void PrepareGameplay() {}
    void SetPauseGameplay(bool /*active*/) {}
    void DisposeGameplay() {}
    void UpdateProgress(const lm::ProgressManager::LevelProgress& /*progress*/) {}
    void CompleteQuestion(bool /*success*/) {}
    // Only calls onComplete.
    void LoadProgress(const std::function<void()>& onComplete);
    // The empty text.
    std::string GetLevelTitle() const { return {}; }
    // The analytics game mode becomes None.
    void OnClickBackToMenu();

    lm::IWindowsManager* WindowsManager() const { return _windowsManager; }
    AppData* GetAppData() const { return _appData; }

private:
    lm::IWindowsManager* _windowsManager = nullptr;
    AppData* _appData = nullptr;
    Quillon::Game* _game = nullptr;
    std::optional<lm::ProgressManager::LevelProgress> _currentProgress;
};

}  // namespace Client::Managers
