/*
 * Builds and runs the tutorial screen, where the player finds one given word per step on a real
 * game board. Initialize resets the state, loads the level and connects to the game's events; a
 * found word goes to OnStepDone, which starts a timed wait that leads to StepNext or, after the
 * last word, to the end window. The current step number drives the message, the dots, the expected
 * word and the hint. The waits are coroutines holding weak references, and the flag for the opened
 * end window stops further progress once the screen is on its way out.
 */
#include "game/tutorial/UITutorialScreen.h"

#include <string>
#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/HorizontalLayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/TemplateValues.h"
#include "game/board/BoardTemplate.h"
#include "game/level/TutorialLevel.h"
#include "game/play/Game.h"
#include "game/tutorial/PaginationView.h"
#include "game/tutorial/TutorialMessage.h"
#include "game/tutorial/UiTutorialHintDrawer.h"
#include "game/windows/EndLevelWindowTutor.h"
#include "runtime/extensions/StringExtensions.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/device/StatusBarWrapper.h"
#include "ui/tabbar/PaginationItem.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/templates/UiTemplate.h"
#include "ui/tools/DevOnlyObject.h"
#include "ui/windows/IWindowsManager.h"

namespace Client::Scripts::UI::UI::Screens {

// The template's lines, with access to the screen's fields.
class UITutorialScreenTemplate {
public:
    static void Build(engine::Object& root);
};

// Creates the screen's objects in template order and stores pointers to them in its fields. Awake
// relies on the buttons bound here.
void UITutorialScreenTemplate::Build(engine::Object& root) {
    lm::UiTemplate t(root, "Windows/UITutorialScreen");
    UITutorialScreen* w = t.Window<UITutorialScreen>();
    t.With<engine::RoutineHost>(&w->_routines);
    t.Image("Background", "Backdrop");

    // The message box.
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;
    t.Panel("Message", "TooltipPanel").With<TutorialMessage>(&w->_tutorialMessage);
    t.Label("Title", "Title", "").Bind(title);
    t.Label("Text", "Body", "").Bind(message);
    t.End();
    // The labels exist only after the panel's lines have run, so they are handed over at this
    // point.
    w->_tutorialMessage->SetParts(title, message);

    // The step dots, in a row.
    engine::RectTransform* dots = nullptr;
    engine::HorizontalLayoutGroup* row = nullptr;
    t.Group("Pagination").Bind(dots).With<engine::HorizontalLayoutGroup>(&row).With<Components::PaginationView>(
        &w->_paginationView);
    t.End();
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    row->SetChildControl(false, false);
    row->SetChildForceExpand(false, false);
    // The spacing comes from the template's values, with 24 as the fallback.
    row->SetSpacing(TemplateValues::FromValues(t.Values()).GetFloat("dotSpacing", 24.0f));
    w->_paginationView->SetParts(::UI::PaginationItem::kTemplateName, dots,
                                 TemplateValues::FromValues(t.Values()).GetColors("colorsActiveDot"));

    // The board, as on the game screen, with the input group the waits lock.
    Quillon::Game::References refs = Quillon::BoardTemplate::Build(t);
    // Takes its object from refs, so it has to run before refs is moved into the game below.
    w->_canvasGroupLettersGrid = refs.fieldRectTransform->GetObject().AddComponent<engine::CanvasGroup>();
    // Copied out for the hint drawer, because refs is moved from before the drawer gets its parts.
    engine::RectTransform* drawingParent = refs.drawingLineParent;

    t.Group("Game");
    w->_game = t.Last().AddComponent<Quillon::Game>();
    w->_game->SetReferences(std::move(refs));
    w->_drawer = t.Last().AddComponent<UiTutorialHintDrawer>();
    w->_drawer->SetParts(drawingParent);
    t.End();

    t.Button("Skip", "SmallButton", "tutor_skip_btn").Bind(w->_buttonSkip);

    // Developer-only test controls: switched off when they wake up.
    t.Group("DevControls").With<lm::DevOnlyObject>();
    t.Button("Prev", "SmallButton").Bind(w->_buttonTestPrev);
    t.Button("Next", "SmallButton").Bind(w->_buttonTestNext);
    t.Button("CompleteStep", "SmallButton").Bind(w->_buttonTestCompleteStep);
    t.Button("Hint", "SmallButton").Bind(w->_buttonTestHint);
    t.End();
}

void UITutorialScreen::BuildTemplate(engine::Object& root) { UITutorialScreenTemplate::Build(root); }

// Animation and state are set up before the window is shown, so it does not appear with the
// previous run's step. Returns null when the manager has no such window.
UITutorialScreen* UITutorialScreen::Open(lm::IWindowsManager& windows, bool fromSettings) {
    auto* screen = windows.GetWindow<UITutorialScreen>();
    if (!screen) {
        engine::Log::Error("[UITutorialScreen] the window manager gave no tutorial screen");
        return nullptr;
    }
    screen->PreInitializeAnimation(lm::AnimationWindowType::alpha, lm::Side::Left, lm::Side::Bottom);
    screen->Initialize(fromSettings);
    windows.ShowWindow(screen);
    return screen;
}

void UITutorialScreen::InstallTutorialOpener() {
    // Lets the settings window start the tutorial through a callback; this route passes true,
    // which later decides how a skip ends.
    lm::SettingsWindow::SetTutorialOpener([](lm::IWindowsManager& windows) { Open(windows, true); });
}

void UITutorialScreen::Inject(const engine::di::Scope& scope) {
    _gameManager = &scope.Resolve<Managers::GameManager>();
    _appData = &scope.Resolve<AppData>();
}

void UITutorialScreen::Awake() {
    BaseWindowAnimatedMultiple::Awake();
    if (_buttonSkip) _buttonSkip->onClick().Add([this] { OnClickSkip(); });
    if (_buttonTestPrev) _buttonTestPrev->onClick().Add([this] { OnClickTestPrev(); });
    if (_buttonTestNext) _buttonTestNext->onClick().Add([this] { OnClickTestNext(); });
    if (_buttonTestCompleteStep) _buttonTestCompleteStep->onClick().Add([this] { OnClickTestCompleteStep(); });
    if (_buttonTestHint) _buttonTestHint->onClick().Add([this] { OnClickTestHint(); });
    // The board starts open to touches, whatever the group's earlier setting.
    LockInput(false);
}

void UITutorialScreen::OnDestroy() {
    // Cuts the game's event connections before the base class tears the window down.
    _gameEvents.Clear();
    BaseWindowAnimatedMultiple::OnDestroy();
}

// ---- start

void UITutorialScreen::Initialize(bool fromSettings) {
    // The window can be initialised again, and a wait stopped halfway would not reach its own
    // unlock, so the waits end first and the board is then unlocked explicitly.
    StopWaits();
    LockInput(false);
    _isFromSettings = fromSettings;
    _endWindowOpened = false;
    _currentStepNum = 0;
    lm::AnalyticsManager::TutorialStart(fromSettings);

    _tutorialStepTexts.clear();
    // Keys are numbered from zero, so the first step reads "tutorial_step_task_0" and
    // "tutorial_step_done_0". The third field is the word the hint will draw.
    for (int i = 0; i < kStepCount; ++i)
        _tutorialStepTexts.push_back({lm::StringExtensions::Translate("tutorial_step_task_" + std::to_string(i)),
                                      lm::StringExtensions::Translate("tutorial_step_done_" + std::to_string(i)),
                                      _words[static_cast<std::size_t>(i)]});
    if (_tutorialMessage) _tutorialMessage->Initialise(_tutorialStepTexts);
    if (_paginationView) _paginationView->Initialise(kStepCount);
    if (_drawer) {
        _drawer->indexColor = 0;
        _drawer->Initialise(_game, std::vector<std::string>(_words.begin(), _words.end()));
    }

    // The callbacks below may run after the screen is gone, so they hold a weak reference and look
    // it up each time.
    const engine::Weak<UITutorialScreen> self(this);
    AppData::LoadTutorialLevel(
        [self](std::optional<lm::ProgressManager::LevelModel> level) {
            UITutorialScreen* screen = self.Get();
            if (!screen || !screen->_game) return;
            if (!level) {
                engine::Log::Error("[UITutorialScreen] the tutorial level could not be read");
                return;
            }
            // Drops the connections of an earlier start; otherwise one found word would call
            // OnStepDone twice.
            screen->_gameEvents.Clear();
            screen->_gameEvents += screen->_game->OnLevelCompleted.Connect([](std::int32_t) {
                engine::Log::Info("UITutorialScreen : OnLevelCompleted : tutorial finish");
                AppData::SetTutorialCompleted(true);
            });
            screen->_gameEvents += screen->_game->OnSomeWordChecked.Connect([self](bool found, const std::string&) {
                // Checked words that were not found are ignored and do not move the tutorial on.
                if (UITutorialScreen* s = self.Get(); s && found) s->OnStepDone();
            });
            screen->_game->Init(
                level->level, AppData::ClassicGamesEnded(), Quillon::Game::kTutorialLevelId,
                [self](bool, std::int32_t, float) {
                    // The game's hint request is answered with this screen's own drawing for the
                    // current step.
                    if (UITutorialScreen* s = self.Get()) s->ShowHint();
                },
                level->IsLooped, true);
        },
        lm::TutorialLevel::Text());

    ShowStep(_currentStepNum, false);
    // The flag is already set once the tutorial has started, so it does not show that the player
    // reached the last step.
    AppData::SetTutorialCompleted(true);
}

// ---- steps

void UITutorialScreen::ShowStep(int n, bool isDone) {
    if (_tutorialStepTexts.empty()) return;
    // Step 0 is not reported here, since Initialize has already sent the start event.
    if (n != 0) lm::AnalyticsManager::TutorialStep(_isFromSettings, n);
    // A hint drawn for the previous word must not remain over the new step.
    if (_drawer) _drawer->KillAny();
    if (_tutorialMessage) _tutorialMessage->UpdateView(n, isDone);
    if (_paginationView) _paginationView->UpdateView(n);
    // The index is clamped, so an out-of-range step still gives the game a valid word.
    if (_game) _game->SetCurrentTutorWord(_words[static_cast<std::size_t>(std::clamp(n, 0, kStepCount - 1))]);
}

void UITutorialScreen::OnStepDone() {
    // A word reported after the way out has begun must not start another wait.
    if (_endWindowOpened) return;
    if (_drawer) _drawer->KillAny();
    if (_tutorialMessage) _tutorialMessage->UpdateView(_currentStepNum, true);
    // A found word ends the wait for its own hint.
    if (_routines) _routines->StopRoutine(_lastWordHintCo);
    _lastWordHintCo = {};
    if (_currentStepNum == kStepCount - 1) {
        // The finish is already under way, so a repeated call neither reports the step again nor
        // restarts the wait.
        if (_routines && _routines->IsRunning(_showTutorialFinishCo)) return;
        // Showing steps reports numbers up to kStepCount - 1; the value kStepCount is sent here,
        // for the last word found.
        lm::AnalyticsManager::TutorialStep(_isFromSettings, kStepCount);
        if (_routines) _showTutorialFinishCo = _routines->StartRoutine(ShowTutorialFinish(engine::Weak(this)));
        return;
    }
    if (_routines) {
        // Restarting the wait instead of adding one means two quick calls still advance a single
        // step.
        _routines->StopRoutine(_waitStepNextCo);
        _waitStepNextCo = _routines->StartRoutine(WaitStepNext(engine::Weak(this)));
    }
}

void UITutorialScreen::StepNext() {
    // Stays on the last step when called there again.
    _currentStepNum = std::min(_currentStepNum + 1, kStepCount - 1);
    ShowStep(_currentStepNum, false);
    // Earlier steps draw their hint at once. The last one lets the player try alone first, and
    // LastWordHint helps after its delay.
    if (_currentStepNum != kStepCount - 1) {
        ShowHint();
        return;
    }
    if (_routines) {
        // Stepping again on the last step restarts the delay, so two hints are not pending
        // together.
        _routines->StopRoutine(_lastWordHintCo);
        _lastWordHintCo = _routines->StartRoutine(LastWordHint(engine::Weak(this)));
    }
}

void UITutorialScreen::ShowHint() {
    if (!_drawer || _tutorialStepTexts.empty()) return;
    // The index needs no clamp here, because the step number is kept between 0 and kStepCount - 1
    // wherever it changes.
    _drawer->Draw(_tutorialStepTexts[static_cast<std::size_t>(_currentStepNum)].CurrentWord);
}

// Takes the weak reference by value, so the coroutine keeps its own copy while suspended and does
// not depend on the caller's temporary.
engine::Routine UITutorialScreen::WaitStepNext(engine::Weak<UITutorialScreen> self) {
    if (UITutorialScreen* s = self.Get()) s->LockInput(true);
    engine::WaitForSeconds wait{TimeToNextStep};
    co_await wait;
    // Looked up again after the pause, since the screen may have been destroyed in the meantime.
    UITutorialScreen* s = self.Get();
    if (!s) co_return;
    // The step changes before the unlock, so the board opens with the new word already set.
    s->StepNext();
    s->LockInput(false);
}

// Leaves the board open during the delay, so the player can still find the word; OnStepDone then
// cancels this hint.
engine::Routine UITutorialScreen::LastWordHint(engine::Weak<UITutorialScreen> self) {
    engine::WaitForSeconds wait{TimeShowLastWordHint};
    co_await wait;
    if (UITutorialScreen* s = self.Get()) s->ShowHint();
}

engine::Routine UITutorialScreen::ShowTutorialFinish(engine::Weak<UITutorialScreen> self) {
    // Locks the board so that no further word is traced while the done text of the last step is on
    // view.
    if (UITutorialScreen* s = self.Get()) s->LockInput(true);
    engine::WaitForSeconds wait{TimeToFinish};
    co_await wait;
    UITutorialScreen* s = self.Get();
    if (!s) co_return;
    s->LockInput(false);
    s->OpenEndWindow();
}

// Ends the timed waits and clears their handles. It leaves the input lock alone, so a caller that
// stays on screen has to unlock the board itself.
void UITutorialScreen::StopWaits() {
    if (_routines) _routines->StopAllRoutines();
    _lastWordHintCo = {};
    _waitStepNextCo = {};
    _showTutorialFinishCo = {};
}

std::size_t UITutorialScreen::RunningWaits() const { return _routines ? _routines->RunningCount() : 0; }

// ---- input

void UITutorialScreen::LockInput(bool isLocked) {
    // With raycast blocking off, the board's group no longer catches touches, while the skip
    // button outside it still works.
    if (_canvasGroupLettersGrid) _canvasGroupLettersGrid->SetBlocksRaycasts(!isLocked);
}

bool UITutorialScreen::IsInputLocked() const {
    // A screen without the board group counts as unlocked.
    return _canvasGroupLettersGrid && !_canvasGroupLettersGrid->blocksRaycasts();
}

// ---- the way out

void UITutorialScreen::OpenEndWindow() {
    // Without a window manager it returns before the flag is set, so the screen does not count as
    // closed.
    if (_endWindowOpened || !_windowsManager) return;
    _endWindowOpened = true;
    StopWaits();
    // Copied so that the callback does not need this screen, which is being closed.
    const bool fromSettings = _isFromSettings;
    PreInitializeAnimation(lm::AnimationWindowType::alpha, lm::Side::Right, lm::Side::Left);
    _windowsManager->Close(this);
    _windowsManager->OpenWindow<EndLevelWindowTutor>([fromSettings](EndLevelWindowTutor* end) {
        end->PreInitializeAnimation(lm::AnimationWindowType::alpha, lm::Side::Right, lm::Side::Left);
        end->Initialize(fromSettings);
    });
}

// A skip outside the settings route goes on to the end window; from the settings the screen just
// closes, returning the player to where they came from.
void UITutorialScreen::OnClickSkip() {
    if (_endWindowOpened) return;
    StopWaits();
    AppData::SetTutorialCompleted(true);
    lm::AnalyticsManager::TutorialSkip(_isFromSettings);
    if (!_isFromSettings) {
        // The flag must still be false at this point, because OpenEndWindow does nothing once it
        // is set.
        OpenEndWindow();
        return;
    }
    // Set by hand on this path, so a second tap or a late found word is ignored while the window
    // closes.
    _endWindowOpened = true;
    if (_windowsManager) _windowsManager->Close(this);
}

// ---- test controls

void UITutorialScreen::OnClickTestPrev() {
    // Stops at the first step. Unlike StepNext, it draws no hint.
    _currentStepNum = std::max(_currentStepNum - 1, 0);
    ShowStep(_currentStepNum, false);
}

void UITutorialScreen::OnClickTestNext() { StepNext(); }

// Takes the same path as a found word, including the waits and the analytics.
void UITutorialScreen::OnClickTestCompleteStep() { OnStepDone(); }

void UITutorialScreen::OnClickTestHint() { ShowHint(); }

// ---- the window's callbacks

void UITutorialScreen::OnShowed() {
    BaseWindowAnimatedMultiple::OnShowed();
    lm::StatusBarWrapper::SetActive(true, lm::StatusBarTheme::Black);
}

void UITutorialScreen::OnStartHide() {
    BaseWindowAnimatedMultiple::OnStartHide();
    // Stops the waits as the hide begins, so none of them changes the step or opens the end window
    // during the animation.
    StopWaits();
}

void UITutorialScreen::OnHided() {
    BaseWindowAnimatedMultiple::OnHided();
    // Clears a hint that was drawn before or during the hide animation.
    if (_drawer) _drawer->KillAny();
    StopWaits();
}

}  // namespace Client::Scripts::UI::UI::Screens
