/*
 * Wraps the base show and hide in an alpha fade, which follows the base show but comes before the
 * base hide; with no canvas group bound, just the base steps remain.
 */
#include "ui/windows/BaseWindowAnimatedAlpha.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/tween/CanvasShortcuts.h"

namespace lm {

void BaseWindowAnimatedAlpha::ShowFast() {
    BaseWindow::ShowFast();
    if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
}

void BaseWindowAnimatedAlpha::HideFast() {
    BaseWindow::HideFast();
    if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
}

engine::Sequence BaseWindowAnimatedAlpha::Show() {
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(BaseWindow::Show());
    // No start alpha is set, so the fade rises from whatever the group holds, such as the 0 left
    // by Hide or HideFast.
    if (_canvasGroup) seq.Append(engine::tween::DOFade(_canvasGroup, 1.0f, kFadeTime).SetEase(engine::Ease::OutQuad));
    return seq;
}

engine::Sequence BaseWindowAnimatedAlpha::Hide() {
    engine::Sequence seq = engine::Tweens::NewSequence();
    if (_canvasGroup) seq.Append(engine::tween::DOFade(_canvasGroup, 0.0f, kFadeTime).SetEase(engine::Ease::InQuad));
    seq.Append(BaseWindow::Hide());
    return seq;
}

}  // namespace lm
