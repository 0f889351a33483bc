/*
 * Drives the end screen of the tutorial through a chain of callbacks: Initialize hides the groups,
 * OnStartShow sets the pet and balls moving, and OnShowed fades the groups in before it lets input
 * through. A press then passes the consent check, a local lookup, a connection check and, if
 * needed, a download; the local and the downloaded path meet in LoadAndOpen. _isStartingLevel
 * covers that asynchronous stretch, and a failed load or a missing connection clears it. Callbacks
 * that may outlive the window hold a weak reference and test it first.
 */
#include "game/windows/EndLevelWindowTutor.h"

#include <optional>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/AppData.h"
#include "game/pet/PetView.h"
#include "game/windows/LevelEndParts.h"
#include "monetisation/consent/KolbrinLegal.h"
#include "runtime/NetworkConnectionChecker.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/animation/SpineAnimatorContainer.h"
#include "ui/popups/LevelLoaderWindow.h"
#include "ui/popups/OopsWindow.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/IWindowsManager.h"

namespace Client {

void EndLevelWindowTutor::BuildTemplate(engine::Object& root) {
    lm::UiTemplate t(root, "Windows/EndLevelWindowTutor");
    EndLevelWindowTutor* w = t.Window<EndLevelWindowTutor>();
    t.Image("Background", "Backdrop");
    const LevelEndParts::PetScene pet = LevelEndParts::BuildPetScene(t);
    w->_petCanvasGroup = pet.group;
    w->_ballsAnimation = pet.balls;
    w->_petView = pet.pet;
    t.Label("Title", "Title", "end_level_title_2").With<engine::CanvasGroup>(&w->_titleCanvasGroup)
        .Label("Subtitle", "Body", "tutorial_win_screen_subtitle").With<engine::CanvasGroup>(&w->_subtitleCanvasGroup)
        .Group("ContinueGroup").With<engine::CanvasGroup>(&w->_continueBtnCanvasGroup)
            .Button("Continue", "GreenButton", "tutorial_win_screen_btn").Bind(w->_continueButton)
        .End();
}

// Default sides for a plain Close(); on the way into a level LevelEndParts::OpenGameScreen passes
// its own sides just before closing.
EndLevelWindowTutor::EndLevelWindowTutor() {
    _multiplierPos = 1.0f;
    _showSide = lm::Side::Top;
    _hideSide = lm::Side::Bottom;
}

void EndLevelWindowTutor::Inject(const engine::di::Scope& scope) { _appData = &scope.Resolve<AppData>(); }

void EndLevelWindowTutor::Awake() {
    BaseWindowAnimatedMultiple::Awake();
    if (_continueButton) _continueButton->onClick().Add([this] { OnClickContinue(); });
}

void EndLevelWindowTutor::Initialize(bool fromSettings) {
    // A sequence left from an earlier show has to stop first, or its fades would go on raising the
    // alphas zeroed below.
    _sequence.Kill(false);
    for (engine::CanvasGroup* g : {_petCanvasGroup, _titleCanvasGroup, _subtitleCanvasGroup, _continueBtnCanvasGroup})
        if (g) g->SetAlpha(0.0f);
    if (_continueBtnCanvasGroup) _continueBtnCanvasGroup->SetInteractable(false);
    _isFromSettings = fromSettings;
    // A successful start leaves the guard set, so this reset is what lets a reused window start a
    // level again.
    _isStartingLevel = false;
}

void EndLevelWindowTutor::OnStartShow() {
    BaseWindowAnimatedMultiple::OnStartShow();
    if (_petView) _petView->PlayAnimation(PetAnimations::happy_ball);
    if (_ballsAnimation) _ballsAnimation->PlayTrack(0);
}

void EndLevelWindowTutor::OnShowed() {
    using namespace engine::tween;
    BaseWindowAnimatedMultiple::OnShowed();
    // Taps stay blocked until the sequence's last callback; whatever kills the sequence earlier
    // must turn input back on itself.
    SetInput(false);
    _sequence.Kill(false);
    _sequence = engine::Tweens::NewSequence();
    _sequence.SetTarget(this);
    _sequence.Append(DOFade(_petCanvasGroup, 1.0f, kFade));
    // Join overlaps the fades: with kFade at 0.3 the title starts 0.1 s after the pet and ends at
    // 0.4 s. The button is appended, so it waits for the longest of them.
    _sequence.Join(DOFade(_titleCanvasGroup, 1.0f, kFade).SetDelay(0.1f));
    _sequence.Join(DOFade(_subtitleCanvasGroup, 1.0f, kFade).SetDelay(0.2f));
    _sequence.Append(DOFade(_continueBtnCanvasGroup, 1.0f, kFade));
    const engine::Weak<EndLevelWindowTutor> self(this);
    _sequence.AppendCallback([self] {
        if (EndLevelWindowTutor* w = self.Get()) {
            w->SetInput(true);
            if (w->_continueBtnCanvasGroup) w->_continueBtnCanvasGroup->SetInteractable(true);
        }
    });
    // Asked on the first run without waiting for the fades; OnClickContinue checks again, so
    // leaving the consent unanswered does not open a level.
    if (!_isFromSettings && lm::KolbrinLegal::IsConsentNeed()) lm::KolbrinLegal::ShowConsent(nullptr);
}

void EndLevelWindowTutor::OnClickContinue() {
    lm::AnalyticsManager::TutorialEnd(_isFromSettings);
    if (_isFromSettings) {
        Close();
        return;
    }
    if (!_windowsManager) return;
    // Checked ahead of the guard, so returning here leaves the next press free to try again. Both
    // OopsWindow callbacks lead back to the consent.
    if (lm::KolbrinLegal::IsConsentNeed()) {
        _windowsManager->OpenWindow<lm::OopsWindow>([](lm::OopsWindow* oops) {
            oops->Initialize([] { lm::KolbrinLegal::ShowConsent(nullptr); }, [] { lm::KolbrinLegal::ShowConsent(nullptr); });
        });
        return;
    }
    // One press starts one level; the guard clears when the attempt fails.
    if (_isStartingLevel) return;
    _isStartingLevel = true;
    // The count of ended games serves directly as the next level's number: after 3 ended games,
    // level 3 is looked up.
    const int next = AppData::ClassicGamesEnded();
    if (_appData && _appData->IsExistLevel(next)) {
        LoadAndOpen(next);
        return;
    }
    const engine::Weak<EndLevelWindowTutor> self(this);
    if (!lm::NetworkConnectionChecker::IsConnected()) {
        // Cleared before OopsWindow opens, because its first callback re-enters OnClickContinue
        // and would otherwise stop at the guard.
        _isStartingLevel = false;
        _windowsManager->OpenWindow<lm::OopsWindow>([self](lm::OopsWindow* oops) {
            oops->Initialize(
                [self] {
                    if (EndLevelWindowTutor* w = self.Get()) w->OnClickContinue();
                },
                {});
        });
        return;
    }
    auto* loader = _windowsManager->OpenWindow<lm::LevelLoaderWindow>();
    const engine::Weak<lm::LevelLoaderWindow> loaderRef(loader);
    if (!_appData) return;
    _appData->PreloadLevel(next, AppData::LevelExpected(), nullptr, [self, loaderRef, next](bool loaded) {
        EndLevelWindowTutor* w = self.Get();
        if (!w) return;
        // The loader may be gone by now, hence its own weak reference. It closes on success and
        // failure alike, before the level opens.
        if (lm::LevelLoaderWindow* l = loaderRef.Get())
            if (w->_windowsManager) w->_windowsManager->CloseFast(l);
        // The download reports just success or failure; the level itself is then read through the
        // same local path as one already on the device.
        if (loaded) w->LoadAndOpen(next);
        else w->_isStartingLevel = false;
    });
}

// Needs a non-null _appData, which both call paths in OnClickContinue check beforehand. An empty
// result clears the guard; a loaded level keeps it set, so further presses during the slide-out do
// nothing.
void EndLevelWindowTutor::LoadAndOpen(int levelNumber) {
    const engine::Weak<EndLevelWindowTutor> self(this);
    _appData->LoadLocalLevel(
        levelNumber,
        [self](std::optional<lm::ProgressManager::LevelModel> level) {
            EndLevelWindowTutor* w = self.Get();
            if (!w) return;
            if (level) w->OpenGameWindowNew(*level);
            else w->_isStartingLevel = false;
        },
        false);
}

void EndLevelWindowTutor::OpenGameWindowNew(const lm::ProgressManager::LevelModel& level) {
    if (_windowsManager) LevelEndParts::OpenGameScreen(*_windowsManager, *this, level, false);
}

void EndLevelWindowTutor::OnHided() {
    BaseWindowAnimatedMultiple::OnHided();
    Dispose();
}

void EndLevelWindowTutor::Dispose() {
    if (_petView) _petView->Dispose();
}

// Switches the raycaster of the whole canvas, while SetInteractable on the continue group governs
// just that button.
void EndLevelWindowTutor::SetInput(bool on) {
    if (_canvasRaycaster) _canvasRaycaster->SetEnabled(on);
}

}  // namespace Client
