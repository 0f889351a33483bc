/*
 * Plays one of two animations around the base show and hide, chosen by _animationType, which
 * PreInitializeAnimation sets together with both sides. Show and Hide return sequences whose
 * tweens run later, while the placements made beside them take effect during the call. Because one
 * window can change kind between openings, the show paths also reset the property that the other
 * kind animates. A missing transform or canvas group drops just its own step.
 */
#include "ui/windows/BaseWindowAnimatedMultiple.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/tween/CanvasShortcuts.h"
#include "ui/windows/SideOffset.h"

namespace lm {

void BaseWindowAnimatedMultiple::InitializeWindow(IWindowsManager* manager) {
    BaseWindow::InitializeWindow(manager);
    // A transform bound earlier is kept; otherwise the window slides its own rectangle.
    if (!_windowTransform) _windowTransform = GetComponent<engine::RectTransform>();
}

void BaseWindowAnimatedMultiple::HideFast() {
    switch (_animationType) {
        case AnimationWindowType::pos:
            BaseWindow::HideFast();
            if (_windowTransform) _windowTransform->SetAnchoredPosition(GetPos(_hideSide));
            break;
        case AnimationWindowType::alpha:
            BaseWindow::HideFast();
            if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
            break;
    }
}

void BaseWindowAnimatedMultiple::ShowFast() {
    switch (_animationType) {
        case AnimationWindowType::pos:
            if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
            if (_windowTransform) _windowTransform->SetAnchoredPosition({0, 0});
            BaseWindow::ShowFast();
            break;
        case AnimationWindowType::alpha:
            BaseWindow::ShowFast();
            if (_windowTransform) _windowTransform->SetAnchoredPosition({0, 0});
            if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
            break;
    }
}

engine::Sequence BaseWindowAnimatedMultiple::Show() {
    engine::Sequence seq = engine::Tweens::NewSequence();
    switch (_animationType) {
        case AnimationWindowType::pos:
            // An earlier alpha hide may have left the group at 0, and a slide alone would then
            // bring in an invisible window.
            if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
            // Placed before the base show is built, so the window starts at its show side and not
            // at its old position.
            if (_windowTransform) _windowTransform->SetAnchoredPosition(GetPos(_showSide));
            seq.Append(BaseWindow::Show());
            if (_windowTransform)
                seq.Append(
                    engine::tween::DOAnchorPos(_windowTransform, {0, 0}, kAnimationTime).SetEase(engine::Ease::OutQuad));
            break;
        case AnimationWindowType::alpha:
            // An earlier slide may have left the window at its hide side, where a fade would not
            // be seen.
            if (_windowTransform) _windowTransform->SetAnchoredPosition({0, 0});
            seq.Append(BaseWindow::Show());
            if (_canvasGroup)
                seq.Append(engine::tween::DOFade(_canvasGroup, 1.0f, kAnimationTime).SetEase(engine::Ease::OutQuad));
            break;
    }
    return seq;
}

engine::Sequence BaseWindowAnimatedMultiple::Hide() {
    engine::Sequence seq = engine::Tweens::NewSequence();
    switch (_animationType) {
        case AnimationWindowType::pos:
            if (_windowTransform) {
                // Runs while the sequence is being built, so the slide out starts from the resting
                // place even if a show was cut short.
                _windowTransform->SetAnchoredPosition({0, 0});
                seq.Append(engine::tween::DOAnchorPos(_windowTransform, GetPos(_hideSide), kAnimationTime)
                               .SetEase(engine::Ease::OutQuad));
            }
            seq.Append(BaseWindow::Hide());
            break;
        case AnimationWindowType::alpha:
            if (_canvasGroup)
                seq.Append(engine::tween::DOFade(_canvasGroup, 0.0f, kAnimationTime).SetEase(engine::Ease::InQuad));
            seq.Append(BaseWindow::Hide());
            break;
    }
    return seq;
}

void BaseWindowAnimatedMultiple::ReadTemplateValues(const engine::Json& values) {
    BaseWindow::ReadTemplateValues(values);
    ReadSlideValues(values, _showSide, _hideSide, _multiplierPos);
}

// Call it before Show or Hide: a sequence already built keeps the target it was given.
void BaseWindowAnimatedMultiple::PreInitializeAnimation(AnimationWindowType type, Side showSide, Side hideSide) {
    _animationType = type;
    _showSide = showSide;
    _hideSide = hideSide;
}

engine::Vec2 BaseWindowAnimatedMultiple::GetPos(Side side) const {
    return SideOffset(_windowTransform, side, _multiplierPos);
}

}  // namespace lm
