#pragma once
// The full-screen window a level is played in: the board with the play
// engine, the words panel, the top bar (coins, settings, home), the pet with
// its tooltip and bones counter, the four boosters (hint and skip with their
// costs, board turn, brush) and the booster tutorial overlay.
//
// Initialize starts the level in the engine; the screen then answers the
// engine's events, shows the one-time pet tutorial and the booster
// tutorials, and leads out of the level: home (the snapshot is saved, the
// white overlay covers the switch, the "main" interstitial) or the win (the
// rating when its schedule asks for it, else the white overlay and the
// "win_screen" interstitial). The boosters do nothing before the engine's
// set-up has completed and from the win on, so nothing is paid for a booster
// that cannot run. A level that could not be loaded closes the screen and
// hands back to the main menu.
//
// Object paths (below "UIGameScreen"):
//   TopBar/CoinsPanel, TopBar/Settings, TopBar/Home
//   Board (cells under Board/Cells as Cell_<row>_<column>, found strokes
//   under Board/Lines as Stroke_<WORD>), WordsPanel/Questions/WordsView
//   PetArea/Pet, PetArea/Tooltip/Message, PetArea/CounterBonesView
//   Boosters/Hint (cost: Boosters/Hint/HintCost/Value), Boosters/Skip
//   (Boosters/Skip/SkipCost/Value), Boosters/Turn, Boosters/Brush
//   BoosterTutorial (Static/Prompt, Hints/HintCost, Hints/SkipCost, Brushes)
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/di/Injection.h"
#include "engine/routine/Routine.h"
#include "game/level/LevelModel.h"
#include "ui/windows/BaseWindowAnimatedMultiple.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine
namespace Quillon {
class CellView;
class Game;
}  // namespace Quillon
namespace UI {
class CoinsPanel;
}
namespace Client {
class AppData;
class BoosterTutorial;
class EndLevelWindow;
class CounterBonesView;
class GameButton;
class PetView;
class ShopContainer;
class Tooltip;
}  // namespace Client
namespace Client::Managers {
class GameManager;
}

namespace Client {

class UIGameScreen : public lm::BaseWindowAnimatedMultiple, public engine::di::IInjectable {
public:
    static constexpr std::string_view kTypeName = "UIGameScreen";
    static constexpr float kPetTooltipDelay = 3.0f;
    static constexpr float kPetPromptAfterTutorialDelay = 5.0f;
    static constexpr float kPetTimerStep = 1.0f;

    static void BuildTemplate(engine::Object& root);

    UIGameScreen();
    void Inject(const engine::di::Scope& scope) override;

    // Starts the level (none: it could not be loaded). restart and
    // isHowToPlay have no effect.
    void Initialize(const std::optional<lm::ProgressManager::LevelModel>& level, std::int32_t levelNum, bool restart,
                    bool isHowToPlay, bool isFastShow, bool showSpecialPetPrompt);
    // The pet tutorial window when it is due.
    void OpenPetTutorial();
    void SetScreenInputState(bool enabled);

    void OnStartShow() override;
    void OnShowed() override;
    void OnHided() override;
    void Awake() override;
    void OnDestroy() override;

    // The tooltip's text for the pet: hungry, or the time until it is.
    static std::string PetHungerText();

    Quillon::Game* GetGame() const { return _game; }
    GameButton* HintButton() const { return _hintBtn; }
    GameButton* SkipButton() const { return _skipBtn; }
    GameButton* RotateButton() const { return _rotateBtn; }
    GameButton* BrushButton() const { return _changeMarketBtn; }
    Tooltip* PetTooltip() const { return _petTooltip; }
    PetView* GetPetView() const { return _petView; }
    BoosterTutorial* GetBoosterTutorial() const { return _boosterTutorial; }
    bool IsScreenInputEnabled() const { return _inputEnabled; }
    bool IsLevelComplete() const { return _isLevelComplete; }
    // The engine's set-up continuation has run and the level is not won:
    // the boosters may act.
    bool BoostersUsable() const;

private:
    void OnClickHome();
    void OnClickHint();
    void OnClickSkip();
    void OnClickBrush();
    void OnClickPet();
    void OnLevelCompleted(std::int32_t reward);
    void OnAddBone(Quillon::CellView* cell, std::function<void()> onDone);
    void OnClickBone();
    void ShowPetPrompt(float delay);
    void ShowLevelResults(std::int32_t reward);
    void OpenNextWindow(std::int32_t reward);
    void ShowBoosterTutorial(bool isHints);
    void Unsubscribe();

    // The level-end window, initialised and shown (fast behind the white
    // overlay, or with its alpha animation from the right).
    EndLevelWindow* OpenLevelEndWindow(std::int32_t reward, bool openedFast);
    void OpenNotEnoughCoins();
    // The settings window, with no close action and the language button on.
    void OpenSettings();

    static engine::Routine PetTimerRoutine(engine::Weak<UIGameScreen> self);

    friend class UIGameScreenTemplate;

    // Injected.
    AppData* _appData = nullptr;
    ShopContainer* _shopContainer = nullptr;
    Managers::GameManager* _gameManager = nullptr;

    // Template.
    GameButton* _rotateBtn = nullptr;
    GameButton* _hintBtn = nullptr;
    GameButton* _skipBtn = nullptr;
    GameButton* _changeMarketBtn = nullptr;
    BoosterTutorial* _boosterTutorial = nullptr;
    engine::RectTransform* _pet = nullptr;
    engine::RectTransform* _petParent = nullptr;
    engine::Button* _optionsBtn = nullptr;
    engine::Button* _homeBtn = nullptr;
    UI::CoinsPanel* _coinsPanel = nullptr;
    Quillon::Game* _game = nullptr;
    PetView* _petView = nullptr;
    CounterBonesView* _counterBones = nullptr;
    engine::Button* _petOnClickBtn = nullptr;
    Tooltip* _petTooltip = nullptr;

    // State.
    std::int32_t _levelNum = 0;
    bool _isLevelComplete = false;
    bool _isFastShow = false;
    bool _showSpecialPetPrompt = false;
    bool _setUpDone = false;
    // Initialize was given no level.
    bool _levelMissing = false;
    bool _inputEnabled = true;
    engine::RoutineHandle _petTimerCoroutine;
    engine::ConnectionSet _gameEvents;
};

}  // namespace Client
