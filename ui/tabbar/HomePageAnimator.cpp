/*
 * Drives the page's alpha, its raycast blocking and a one-time entrance of two scaled parts.
 * Prepare shrinks those parts to zero while the app data says they have not been shown, and Show
 * scales them up after the fade, so Prepare has to run before Show for the growth to be seen.
 */
#include "ui/tabbar/HomePageAnimator.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/di/Scope.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/AppData.h"

namespace UI {

void HomePageAnimator::Inject(const engine::di::Scope& scope) { _appData = scope.TryResolve<Client::AppData>(); }

void HomePageAnimator::HideFast() {
    if (!_canvasGroup) return;
    _canvasGroup->SetBlocksRaycasts(false);
    _canvasGroup->SetAlpha(0);
}

void HomePageAnimator::ShowFast() {
    if (!_canvasGroup) return;
    _canvasGroup->SetBlocksRaycasts(true);
    _canvasGroup->SetAlpha(1);
}

engine::Sequence HomePageAnimator::Hide() {
    // Input stops before the fade starts, so a page on its way out takes no taps.
    if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(false);
    engine::Sequence s = engine::Tweens::NewSequence();
    s.SetTarget(this);
    if (_canvasGroup) s.Append(engine::tween::DOFade(_canvasGroup, 0.0f, kFadeTime));
    return s;
}

engine::Sequence HomePageAnimator::Show() {
    engine::Sequence s = engine::Tweens::NewSequence();
    s.SetTarget(this);
    if (_canvasGroup) s.Append(engine::tween::DOFade(_canvasGroup, 1.0f, kFadeTime));
    s.Append(FirstTimeAnimation());
    engine::CanvasGroup* group = _canvasGroup;
    // Input comes back last. With all parts set, the first show takes 0.2 + 0.3 + 0.3 = 0.8
    // seconds to get here, and later ones 0.2.
    s.AppendCallback([group] {
        if (group) group->SetBlocksRaycasts(true);
    });
    return s;
}

engine::Sequence HomePageAnimator::FirstTimeAnimation() {
    engine::Sequence s = engine::Tweens::NewSequence();
    // An empty sequence is returned when there is nothing to play, so Show can append the result
    // unchecked.
    if (!_appData || _appData->IsShowedLogoMainScreen) return s;
    if (_brainIconRectTransform) s.Append(engine::tween::DOScale(_brainIconRectTransform, 1.0f, kScaleTime));
    if (_messageRectTransform) s.Append(engine::tween::DOScale(_messageRectTransform, 1.0f, kScaleTime));
    Client::AppData* appData = _appData;
    // Set on completion, not when the sequence is built; until then Prepare keeps shrinking the
    // parts.
    s.OnComplete([appData] { appData->IsShowedLogoMainScreen = true; });
    return s;
}

void HomePageAnimator::Prepare() {
    GetObject().SetActive(true);
    if (_appData && !_appData->IsShowedLogoMainScreen) {
        if (_brainIconRectTransform) _brainIconRectTransform->SetLocalScale({0, 0});
        if (_messageRectTransform) _messageRectTransform->SetLocalScale({0, 0});
    }
}

}  // namespace UI
