#pragma once
// The first-run tutorial: the built-in 6 x 6 level played one word at a
// time in four steps (HAVE, NICE, DAY, FRIEND). The message box states the
// step's task and then that it is done, the dots show the step, and the
// hint stroke with the hand draws the expected word. A found word locks the
// board for 1 s before the next step; the last step's hint comes after 5 s;
// after the fourth word the board locks for 2 s and the end-of-tutorial
// window takes over. The skip button leaves at any step: on a first run it
// opens the end window, from the settings it only closes the screen. The
// tutorial counts as completed from its start.
//
// The waits run on the screen's own routines; a skip or any close of the
// screen stops them at once, and the end window opens once per Initialize.
// The four test controls sit under a developer-only holder that never shows.
//
// Object paths (below "UITutorialScreen"):
//   Message/Title, Message/Text, Pagination/Dot_<i> (each with On and Off),
//   Board (cells under Board/Cells as Cell_<row>_<column>, the hint stroke
//   under Board/Lines, found strokes Board/Lines/Stroke_<WORD>),
//   WordsPanel/Questions/WordsView, Skip,
//   DevControls/Prev, DevControls/Next, DevControls/CompleteStep, DevControls/Hint
// Main thread only.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/di/Injection.h"
#include "engine/routine/Routine.h"
#include "game/tutorial/TutorialStepText.h"
#include "ui/windows/BaseWindowAnimatedMultiple.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine
namespace Quillon {
class Game;
}
namespace Client {
class AppData;
class TutorialMessage;
class UiTutorialHintDrawer;
}  // namespace Client
namespace Client::Managers {
class GameManager;
}
namespace Client::Scripts::UI::UI::Components {
class PaginationView;
}

namespace Client::Scripts::UI::UI::Screens {

class UITutorialScreen : public lm::BaseWindowAnimatedMultiple, public engine::di::IInjectable {
public:
    static constexpr std::string_view kTypeName = "UITutorialScreen";
    static constexpr float TimeShowLastWordHint = 5.0f;
    static constexpr float TimeToNextStep = 1.0f;
    static constexpr float TimeToFinish = 2.0f;
    static constexpr int kStepCount = 4;

    static void BuildTemplate(engine::Object& root);
    // Takes the screen from the window manager, fades it in from the left
    // (hiding to the bottom), initialises it and shows it: the game manager's
    // first run (false) and the settings' help row (true). Nullptr (with an
    // error line) when the manager gives no screen.
    static UITutorialScreen* Open(lm::IWindowsManager& windows, bool fromSettings);
    // The settings' help row replays the tutorial through this screen.
    static void InstallTutorialOpener();

    void Inject(const engine::di::Scope& scope) override;
    void Awake() override;
    void OnDestroy() override;

    // Prepares and starts the tutorial (fromSettings: replayed from the
    // settings window); the caller then shows the window.
    void Initialize(bool fromSettings);
    void OnShowed() override;
    void OnStartHide() override;
    void OnHided() override;
    // The board takes no pointer input while locked.
    void LockInput(bool isLocked);

    // ---- buttons ----
    void OnClickSkip();
    void OnClickTestPrev();
    void OnClickTestNext();
    void OnClickTestCompleteStep();
    void OnClickTestHint();

    int CurrentStepNum() const { return _currentStepNum; }
    bool IsFromSettings() const { return _isFromSettings; }
    bool IsInputLocked() const;
    Quillon::Game* GetGame() const { return _game; }
    TutorialMessage* Message() const { return _tutorialMessage; }
    Components::PaginationView* Pagination() const { return _paginationView; }
    UiTutorialHintDrawer* Drawer() const { return _drawer; }
    // Waits still under way (next step, last hint, finish).
    std::size_t RunningWaits() const;

private:
    friend class UITutorialScreenTemplate;

    void ShowStep(int n, bool isDone);
    void OnStepDone();
    void StepNext();
    void ShowHint();
    // Opens the end window and closes this screen; once per Initialize.
    void OpenEndWindow();
    void StopWaits();

    static engine::Routine WaitStepNext(engine::Weak<UITutorialScreen> self);
    static engine::Routine LastWordHint(engine::Weak<UITutorialScreen> self);
    static engine::Routine ShowTutorialFinish(engine::Weak<UITutorialScreen> self);

    // Injected.
    Managers::GameManager* _gameManager = nullptr;
    AppData* _appData = nullptr;

    // Template.
    Quillon::Game* _game = nullptr;
    TutorialMessage* _tutorialMessage = nullptr;
    engine::Button* _buttonSkip = nullptr;
    Components::PaginationView* _paginationView = nullptr;
    engine::CanvasGroup* _canvasGroupLettersGrid = nullptr;
    engine::Button* _buttonTestPrev = nullptr;
    engine::Button* _buttonTestNext = nullptr;
    engine::Button* _buttonTestCompleteStep = nullptr;
    engine::Button* _buttonTestHint = nullptr;
    UiTutorialHintDrawer* _drawer = nullptr;
    // The routines of the waits.
    engine::RoutineHost* _routines = nullptr;

    // State.
    std::vector<TutorialStepText> _tutorialStepTexts;
    const std::array<std::string, kStepCount> _words{"HAVE", "NICE", "DAY", "FRIEND"};
    int _currentStepNum = 0;
    bool _isFromSettings = false;
    bool _endWindowOpened = false;
    engine::RoutineHandle _lastWordHintCo;
    engine::RoutineHandle _waitStepNextCo;
    engine::RoutineHandle _showTutorialFinishCo;
    engine::ConnectionSet _gameEvents;
};

}  // namespace Client::Scripts::UI::UI::Screens
