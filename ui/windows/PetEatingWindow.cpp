/*
 * Runs a two-part window: a countdown beside the eating pet, then a message with the time left
 * until the pet is hungry. Initialize resets both parts and the count, and OnStartShow starts the
 * animation and the countdown. The countdown's end and the skip button both lead to ShowPart2,
 * which cross-fades the parts and starts a once-a-second subtitle refresh. The coroutines hold the
 * window weakly, and their handles are kept so that hiding or destroying it can stop them.
 */
#include "ui/windows/PetEatingWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/media/AnimationState.h"
#include "engine/tween/CanvasShortcuts.h"
#include "game/AppData.h"
#include "game/economy/PetManager.h"
#include "game/pet/PetView.h"
#include "runtime/CoroutineManager.h"
#include "runtime/extensions/StringExtensions.h"
#include "runtime/extensions/TextFormat.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/animation/SpineAnimator.h"
#include "ui/templates/UiTemplate.h"

namespace lm {
namespace {

// Alpha alone does not stop a canvas group from catching taps, so a faded part must also have its
// input switched off.
void SetPartInput(engine::CanvasGroup* part, bool on) {
    if (!part) return;
    part->SetInteractable(on);
    part->SetBlocksRaycasts(on);
}

}  // namespace

void PetEatingWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/PetEatingWindow");
    PetEatingWindow* w = t.Window<PetEatingWindow>();
    t.Panel("Panel", "PopupPanel").Group("Pet").End();
    w->_petView = Client::PetView::Build(t.Last());
    w->_petViewAnimator = w->_petView->Animator();
    t.Group("Part1").With<engine::CanvasGroup>(&w->_part1)
            .Label("Title", "Title", "pet_eating_window_title")
            .Label("Subtitle", "Body", "pet_eating_window_subtitle")
            .Label("Timer", "Title", "").Bind(w->_titleTimer)
            .Button("Skip", "BlueButton", "pet_eating_window_skip_btn").Bind(w->_skipBtn)
        .End()
        .Group("Part2").With<engine::CanvasGroup>(&w->_part2)
            .Label("Title", "Title", "pet_eating_window_title_2")
            .Label("Subtitle", "Body", "").Bind(w->_subtitle)
            .Button("Ok", "GreenButton", "game_wnd_continue_btn").Bind(w->_okBtn)
        .End()
        .Button("Close", "CloseButton").Bind(w->_closeBtn)
        .End();
}

void PetEatingWindow::Awake() {
    BaseWindowAnimatedPosAlpha::Awake();
    if (_skipBtn) _skipBtn->onClick().Add([this] { OnClickSkip(); });
    // The close button reports its own action, while Ok closes without a report.
    if (_closeBtn)
        _closeBtn->onClick().Add([this] {
            AnalyticsManager::PuppyFedAction("close");
            Close();
        });
    if (_okBtn) _okBtn->onClick().Add([this] { Close(); });
}

// Sets every value that an earlier run may have changed, since ShowPart2 leaves the first part
// invisible and the second one active.
void PetEatingWindow::Initialize(std::function<void()> onContinueAction) {
    _onContinueAction = std::move(onContinueAction);
    _timeLeft = TimeAnimation;
    SetTimer(_timeLeft);
    if (_part1) _part1->SetAlpha(1.0f);
    SetPartInput(_part1, true);
    if (_part2) _part2->SetAlpha(0.0f);
    SetPartInput(_part2, false);
    SetSubtitle();
    AnalyticsManager::PuppyFedShow();
}

// Above an hour the parts are hours and minutes, below it minutes and seconds: 3725 s gives 1 and
// 2, 125 s gives 2 and 5. A time already past counts as 0.
std::string PetEatingWindow::LeftTimeText(const TimeSpan& left) {
    const std::int64_t seconds = std::max<std::int64_t>(0, left.Ticks / TimeSpan::TicksPerSecond);
    if (seconds >= 3600)
        return FormatText(Client::AppData::GetHoursFormat(), seconds / 3600, (seconds / 60) % 60);
    return FormatText(Client::AppData::GetMinutesFormat(), seconds / 60, seconds % 60);
}

// The minutes place is fixed at 0 and seconds are not carried over, so this suits counts below 60.
void PetEatingWindow::SetTimer(int seconds) {
    if (_titleTimer) _titleTimer->SetText(FormatText(kTimerFormat, 0, seconds));
}

void PetEatingWindow::SetSubtitle() {
    if (_subtitle)
        _subtitle->SetText(FormatText(StringExtensions::Translate(kSubtitleKey),
                                      LeftTimeText(Client::PetManager::LeftTimeForHungry())));
}

void PetEatingWindow::OnStartShow() {
    BaseWindowAnimatedPosAlpha::OnStartShow();
    if (_petView) {
        _petView->PlayAnimation(Client::PetAnimations::eating);
        _petView->PlaySoundForAnimation(kBarkDelay, AudioKeys::SoundClip::WinScreenHappyBark);
    }
    // An earlier countdown is stopped first, as two of them would both lower _timeLeft and run it
    // down at double speed.
    CoroutineManager::StopCoroutineStatic(_animationCoroutine);
    _animationCoroutine = CoroutineManager::StartCoroutineStatic(Countdown(engine::Weak<PetEatingWindow>(this)));
}

// Waits a second, then lowers and shows the count: from 3 it shows 2, 1, 0 and then moves to the
// second part. A count of 0 at the start goes there without waiting.
engine::Routine PetEatingWindow::Countdown(engine::Weak<PetEatingWindow> self) {
    for (;;) {
        PetEatingWindow* w = self.Get();
        if (!w) co_return;
        if (w->_timeLeft <= 0) break;
        engine::WaitForSeconds second{1.0f};
        co_await second;
        // The window may have been destroyed during the wait, so the pointer from before it must
        // not be reused.
        w = self.Get();
        if (!w) co_return;
        --w->_timeLeft;
        w->SetTimer(w->_timeLeft);
    }
    if (PetEatingWindow* w = self.Get()) {
        // This routine is about to end, so its handle is dropped before anything could try to stop
        // it.
        w->_animationCoroutine = {};
        w->ShowPart2();
    }
}

void PetEatingWindow::OnClickSkip() {
    AnalyticsManager::PuppyFedAction("skip");
    // Without this the countdown would go on and call ShowPart2 a second time.
    CoroutineManager::StopCoroutineStatic(_animationCoroutine);
    _animationCoroutine = {};
    if (_petView) _petView->StopSound();
    // Jumps the animation on track 0 to a set time, so the pet's pose matches the skipped wait.
    if (_petViewAnimator)
        if (auto entry = _petViewAnimator->GetCurrent(0)) entry->SetTrackTime(kSkipTrackTime);
    ShowPart2();
}

void PetEatingWindow::ShowPart2() {
    AnalyticsManager::PuppyHappyShow();
    // The first part stops taking taps before its fade begins, so Skip cannot be pressed again.
    // The second takes them only after both fades, which run one after the other.
    SetPartInput(_part1, false);
    _sequence.Kill(true);
    _sequence = engine::Tweens::NewSequence();
    _sequence.SetTarget(this);
    _sequence.Append(engine::tween::DOFade(_part1, 0.0f, kPartFadeTime));
    _sequence.Append(engine::tween::DOFade(_part2, 1.0f, kPartFadeTime));
    _sequence.AppendCallback([this] {
        SetPartInput(_part2, true);
        CoroutineManager::StopCoroutineStatic(_subTitleTextCoroutine);
        _subTitleTextCoroutine =
            CoroutineManager::StartCoroutineStatic(SubtitleRefresh(engine::Weak<PetEatingWindow>(this)));
    });
}

// Has no end of its own: it runs until StopRoutines stops it or the window is gone, working out
// the remaining time anew each second.
engine::Routine PetEatingWindow::SubtitleRefresh(engine::Weak<PetEatingWindow> self) {
    for (;;) {
        engine::WaitForSeconds second{1.0f};
        co_await second;
        PetEatingWindow* w = self.Get();
        if (!w) co_return;
        w->SetSubtitle();
    }
}

void PetEatingWindow::OnHided() {
    BaseWindowAnimatedPosAlpha::OnHided();
    // The action is taken out of the field before it is called, so it runs once per Initialize
    // even if it leads back here.
    if (auto action = std::exchange(_onContinueAction, nullptr)) action();
    if (_petView) _petView->Dispose();
    // Killed before the routines are stopped: should that run the sequence's last callback, the
    // refresh it starts is stopped as well.
    _sequence.Kill(true);
    StopRoutines();
}

void PetEatingWindow::StopRoutines() {
    CoroutineManager::StopCoroutineStatic(_animationCoroutine);
    CoroutineManager::StopCoroutineStatic(_subTitleTextCoroutine);
    _animationCoroutine = {};
    _subTitleTextCoroutine = {};
}

void PetEatingWindow::OnDestroy() {
    // At shutdown the coroutine manager may be destroyed before this window, and then there is
    // nothing left to stop.
    if (CoroutineManager::Exists()) StopRoutines();
}

}  // namespace lm
