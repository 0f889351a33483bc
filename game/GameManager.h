#pragma once
// The long-lived hub between the boot sequence and the screens: a component
// on its own object "GameManager", a singleton of the game's scope kept
// across scene loads. While a level is played it holds the play engine of
// the level on screen (set by the engine when it starts a level, cleared
// when it is disposed) and the current in-level progress (set from the
// progress file at start and by every save of the engine, read by the
// engine when a level starts, dropped when a level is won).
//
// At the end of the boot its start routine restores the saved progress and
// opens the first screen: the first-run tutorial, or the main menu followed
// by the daily pop-up (at most once a day) and the dark status bar. After a
// won level it runs the store's in-app review when the rating schedule asks
// for it; the level-end flow goes on whatever the review answers.
//
// Injected: the window manager and AppData. The hooks below are empty; the
// currency panels call SetPauseGameplay around the shop. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/NamedEnum.h"
#include "engine/core/Weak.h"
#include "engine/di/Injection.h"
#include "engine/routine/Routine.h"
#include "game/AppData.h"
#include "game/level/LevelProgress.h"

namespace lm {
class IWindowsManager;
}
namespace Quillon {
class Game;
}

namespace Client::Managers {

// The daily pop-up of a session.
enum class GiftPopUp { None = 0, SpecialGift = 1, FreeCoins = 2 };

class GameManager : public engine::RoutineHost, public engine::di::IInjectable, public engine::di::IInitializable {
public:
    static constexpr const char* kObjectName = "GameManager";
    // The main menu's pet prompt after the start routine opens it.
    static constexpr float kMenuPetPromptDelay = 7.0f;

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
    // Asks the engine of the level on screen to save its snapshot (the home button).
    void SaveProgress();

    // ---- start ----
    // The start routine, run and awaited by the boot: one frame, then the
    // progress load is ordered (not awaited), then the first screen opens.
    engine::Routine InitializeCoroutine();
    // Orders the load of the progress file; CurrentProgress takes what it
    // gives (none without a readable file) when it arrives, then onLoaded
    // runs (when given).
    void LoadSavedProgress(std::function<void()> onLoaded = nullptr);
    // The first-run tutorial is not offered: remote tutor_on is not 1, or
    // the tutorial was completed (or started) before.
    static bool IsTutorSkip();

    // ---- daily pop-up ----
    // Waits until the splash screen has gone, then TryShowGiftPopUp.
    engine::Routine ShowGiftPopUps();
    // Opens the pop-up that ChooseGiftPopUp gives for this session and the
    // remote switches; returns it.
    GiftPopUp TryShowGiftPopUp();
    // Nothing in the player's first session or after the first session of
    // the day; else the special gift or the free coins, whichever is
    // switched on, and with both on the one not shown last.
    static GiftPopUp ChooseGiftPopUp(bool isFirstSession, bool isFirstSessionToday, bool specialGiftOn, bool freeCoinsOn,
                                     GiftPopUpType lastShown);

    // Opens the main menu with its pet prompt after the delay (the start
    // routine, the game screen's home and its missing level).
    void OpenMainMenu(float petPromptDelay);

    // ---- rating ----
    // Runs ShowRateUs; the game screen calls it after a won level when the
    // rating schedule says so, with the rest of the level-end flow.
    void ShowRateUsAfterEndLevel(std::function<void()> onComplete);
    // On this manager: requests a review flow, launches it when the request
    // succeeded, then runs onComplete (when given) whether either step failed
    // or not.
    void ShowRateUs(std::function<void()> onComplete);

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
    static engine::Routine StartUpRoutine(engine::Weak<GameManager> self);
    static engine::Routine GiftPopUpsRoutine(engine::Weak<GameManager> self);
    static engine::Routine RateUsRoutine(std::function<void()> onComplete);

    // The tutorial screen for a new player (alpha, from the left, to the
    // bottom, not from the settings).
    void OpenFirstRunTutorial();
    // The chosen pop-up, opened and initialised (the free coins without a
    // close action).
    void OpenGiftPopUp(GiftPopUp popUp);

    lm::IWindowsManager* _windowsManager = nullptr;
    AppData* _appData = nullptr;
    Quillon::Game* _game = nullptr;
    std::optional<lm::ProgressManager::LevelProgress> _currentProgress;
};

}  // namespace Client::Managers

LM_ENUM_NAMES(Client::Managers::GiftPopUp, None, SpecialGift, FreeCoins)
