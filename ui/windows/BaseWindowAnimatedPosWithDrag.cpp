/*
 * Slides the window in with an optional overshoot and out again, driving the canvas itself: Show
 * and Hide do not call the base versions, so Show enables the canvas at once and the last step of
 * Hide disables it. The overshoot comes from _drag and _dragPos, which the template can supply.
 */
#include "ui/windows/BaseWindowAnimatedPosWithDrag.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/json/Json.h"
#include "engine/tween/CanvasShortcuts.h"
#include "ui/windows/SideOffset.h"

namespace lm {

void BaseWindowAnimatedPosWithDrag::InitializeWindow(IWindowsManager* manager) {
    BaseWindow::InitializeWindow(manager);
    if (!_windowTransform) _windowTransform = GetComponent<engine::RectTransform>();
}

void BaseWindowAnimatedPosWithDrag::HideFast() {
    // Parks the window at its show side, the place from which Show starts.
    if (_windowTransform) _windowTransform->SetAnchoredPosition(GetPos(_showSide));
    BaseWindow::HideFast();
}

engine::Sequence BaseWindowAnimatedPosWithDrag::Show() {
    if (_windowTransform) _windowTransform->SetAnchoredPosition(GetPos(_showSide));
    if (_canvas) _canvas->SetEnabled(true);
    engine::Sequence seq = engine::Tweens::NewSequence();
    if (!_windowTransform) return seq;
    // With the drag on and _dragPos at (0, -30), the window reaches (0, -30) after 0.5 s and is
    // back at (0, 0) after 0.6 s; with it off, it stops at (0, 0) after 0.5 s.
    const engine::Vec2 overshoot = _drag ? _dragPos : engine::Vec2{0, 0};
    seq.Append(engine::tween::DOAnchorPos(_windowTransform, overshoot, kShowTime).SetEase(engine::Ease::OutQuad));
    if (_drag) seq.Append(engine::tween::DOAnchorPos(_windowTransform, {0, 0}, kSettleTime));
    return seq;
}

engine::Sequence BaseWindowAnimatedPosWithDrag::Hide() {
    if (_windowTransform) _windowTransform->SetAnchoredPosition({0, 0});
    engine::Sequence seq = engine::Tweens::NewSequence();
    if (_windowTransform)
        seq.Append(
            engine::tween::DOAnchorPos(_windowTransform, GetPos(_hideSide), kHideTime).SetEase(engine::Ease::InQuad));
    // Held weakly, since the canvas may be destroyed before the callback runs.
    engine::Weak<engine::Canvas> canvas(_canvas);
    seq.AppendCallback([canvas] {
        if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
    });
    return seq;
}

void BaseWindowAnimatedPosWithDrag::ReadTemplateValues(const engine::Json& values) {
    BaseWindow::ReadTemplateValues(values);
    ReadSlideValues(values, _showSide, _hideSide, _multiplierPos);
    _drag = engine::JsonGet(values, "_drag", _drag);
    // Taken only as an array of exactly two numbers: [10, -20] gives (10, -20), while [10] leaves
    // the old offset.
    if (auto it = values.find("_dragPos"); values.is_object() && it != values.end() && it->is_array() &&
                                           it->size() == 2) {
        const auto x = engine::JsonFloat((*it)[0]);
        const auto y = engine::JsonFloat((*it)[1]);
        if (x && y) _dragPos = {*x, *y};
    }
}

engine::Vec2 BaseWindowAnimatedPosWithDrag::GetPos(Side side) const {
    return SideOffset(_windowTransform, side, _multiplierPos);
}

}  // namespace lm
