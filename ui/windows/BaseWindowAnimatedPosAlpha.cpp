/*
 * Runs a slide and a fade at once, after the base show on the way in and before the base hide on
 * the way out. Either part is skipped when its object is not bound, and there is no fallback to
 * the window's own rectangle here. ShowFast jumps straight to the resting place at full alpha.
 */
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/tween/CanvasShortcuts.h"
#include "ui/windows/SideOffset.h"

namespace lm {

void BaseWindowAnimatedPosAlpha::ShowFast() {
    if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
    if (_windowTransform) _windowTransform->SetAnchoredPosition({0, 0});
    BaseWindow::ShowFast();
}

void BaseWindowAnimatedPosAlpha::HideFast() {
    BaseWindow::HideFast();
    if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
}

engine::Sequence BaseWindowAnimatedPosAlpha::Show() {
    // The position is set now but the alpha is not, so the fade rises from the value the last hide
    // left.
    if (_windowTransform) _windowTransform->SetAnchoredPosition(GetPos(_showSide));
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(BaseWindow::Show());
    if (_windowTransform)
        seq.Append(engine::tween::DOAnchorPos(_windowTransform, {0, 0}, kAnimationTime).SetEase(engine::Ease::OutQuad));
    if (_canvasGroup)
        seq.Join(engine::tween::DOFade(_canvasGroup, 1.0f, kAnimationTime).SetEase(engine::Ease::OutQuart));
    return seq;
}

engine::Sequence BaseWindowAnimatedPosAlpha::Hide() {
    engine::Sequence seq = engine::Tweens::NewSequence();
    if (_windowTransform)
        // The target is taken now; the slide itself starts from (0, 0).
        seq.Append(engine::tween::DOAnchorPos(_windowTransform, GetPos(_hideSide), kAnimationTime)
                       .From({0, 0}, false)
                       .SetEase(engine::Ease::InQuad));
    // Join runs the fade alongside the slide, so the base hide appended below waits 0.3 s, not 0.6
    // s.
    if (_canvasGroup)
        seq.Join(engine::tween::DOFade(_canvasGroup, 0.0f, kAnimationTime).SetEase(engine::Ease::InQuart));
    seq.Append(BaseWindow::Hide());
    return seq;
}

void BaseWindowAnimatedPosAlpha::ReadTemplateValues(const engine::Json& values) {
    BaseWindow::ReadTemplateValues(values);
    ReadSlideValues(values, _showSide, _hideSide, _multiplierPos);
}

engine::Vec2 BaseWindowAnimatedPosAlpha::GetPos(Side side) const {
    return SideOffset(_windowTransform, side, _multiplierPos);
}

}  // namespace lm
