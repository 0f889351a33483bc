/*
 * Slides the window's rectangle around the base steps: Show puts it at the show side, runs the
 * base show and then moves it to rest, while Hide moves it away before the base hide runs. Without
 * a rectangle only the base steps are left.
 */
#include "ui/windows/BaseWindowAnimatedPos.h"

#include "engine/canvas/RectTransform.h"
#include "engine/tween/CanvasShortcuts.h"
#include "ui/windows/SideOffset.h"

namespace lm {

void BaseWindowAnimatedPos::InitializeWindow(IWindowsManager* manager) {
    BaseWindow::InitializeWindow(manager);
    // Falls back to the window's own rectangle when none was bound.
    if (!_windowTransform) _windowTransform = GetComponent<engine::RectTransform>();
}

void BaseWindowAnimatedPos::ShowFast() {
    if (_windowTransform) _windowTransform->SetAnchoredPosition({0, 0});
    BaseWindow::ShowFast();
}

engine::Sequence BaseWindowAnimatedPos::Show() {
    if (_windowTransform) _windowTransform->SetAnchoredPosition(GetPos(_showSide));
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(BaseWindow::Show());
    if (_windowTransform)
        seq.Append(engine::tween::DOAnchorPos(_windowTransform, {0, 0}, kSlideTime).SetEase(engine::Ease::OutQuad));
    return seq;
}

engine::Sequence BaseWindowAnimatedPos::Hide() {
    // Snaps to rest while the sequence is being built, so the slide covers the full distance to
    // the hide side.
    if (_windowTransform) _windowTransform->SetAnchoredPosition({0, 0});
    engine::Sequence seq = engine::Tweens::NewSequence();
    if (_windowTransform)
        seq.Append(
            engine::tween::DOAnchorPos(_windowTransform, GetPos(_hideSide), kSlideTime).SetEase(engine::Ease::OutQuad));
    seq.Append(BaseWindow::Hide());
    return seq;
}

void BaseWindowAnimatedPos::ReadTemplateValues(const engine::Json& values) {
    BaseWindow::ReadTemplateValues(values);
    ReadSlideValues(values, _showSide, _hideSide, _multiplierPos);
}

// Replaces both sides, whether default or from the template; the position multiplier stays as it
// was.
void BaseWindowAnimatedPos::PreInitializeAnimation(Side showSide, Side hideSide) {
    _showSide = showSide;
    _hideSide = hideSide;
}

engine::Vec2 BaseWindowAnimatedPos::GetPos(Side side) const { return SideOffset(_windowTransform, side, _multiplierPos); }

}  // namespace lm
