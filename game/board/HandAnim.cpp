/*
 * Shows, animates and hides the pointing hand, using a tween sequence for delay and fades and a
 * routine for the frames. Show restarts both: the sequence waits, and its callback then places the
 * hand and starts the routine. Hide stops the routine and brings the alpha down. _tween and
 * _coAnimate hold what is running, so that the next call can stop it.
 */
#include "game/board/HandAnim.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/TemplateValues.h"

namespace Quillon {

void HandAnim::BuildTemplate(engine::Object& root) {
    const Client::TemplateValues values(kTemplateName);
    auto* rect = root.GetOrAddComponent<engine::RectTransform>();
    rect->SetSizeDelta(values.GetVec2("size", {140, 140}));
    // The pivot is the point of the picture that lands on the position given to Show, in place of
    // its centre.
    rect->SetPivot(values.GetVec2("pivot", {0.35f, 0.9f}));
    auto* image = root.AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    auto* hand = root.AddComponent<HandAnim>();
    hand->_image = image;
    hand->_sprites = values.GetStrings("frames");
    // Keeps the list from being empty, which front() below relies on.
    if (hand->_sprites.empty()) hand->_sprites = {"Hand/Frame_0"};
    image->SetSprite(hand->_sprites.front());
}

// The hand starts out invisible until a Show fades it in.
void HandAnim::Awake() {
    if (!_image) _image = GetComponent<engine::Image>();
    if (_image) _image->SetColor(engine::Color::White().WithAlpha(0.0f));
}

engine::RectTransform* HandAnim::RectTransform() const { return GetComponent<engine::RectTransform>(); }

float HandAnim::Alpha() const { return _image ? _image->color().a : 0.0f; }

void HandAnim::Show(engine::RectTransform* target, bool cicle) {
    if (target) Show(cicle, target->position());
}

void HandAnim::Show() {
    engine::RectTransform* rect = RectTransform();
    Show(true, rect ? rect->position() : engine::Vec2{});
}

void HandAnim::Show(bool cicle, engine::Vec2 worldPosition) {
    StopFrames();
    GetObject().SetAsLastSibling();
    _tween.Kill();
    if (_image) _image->SetAlpha(0.0f);
    _tween = engine::Tweens::NewSequence();
    _tween.SetTarget(this);
    _tween.AppendInterval(kShowDelay);
    // The move waits for the end of the delay, when the alpha is still 0, so the jump is not seen.
    // The position was copied when Show was called, so a target that moves meanwhile is not
    // followed.
    _tween.AppendCallback([this, cicle, worldPosition] {
        if (engine::RectTransform* rect = RectTransform()) rect->SetPosition(worldPosition);
        // The frames need an active object at this moment; the fade that follows does not depend
        // on it.
        if (GetObject().ActiveInHierarchy()) _coAnimate = StartRoutine(Animate(this, cicle));
    });
    _tween.Append(engine::tween::DOFade(_image, 1.0f, kFadeInTime));
}

void HandAnim::Hide(bool fast) {
    StopFrames();
    if (Alpha() <= 0.0f) return;
    _tween.Kill();
    if (fast) {
        if (_image) _image->SetAlpha(0.0f);
        return;
    }
    _tween = engine::Tweens::NewSequence();
    _tween.SetTarget(this);
    _tween.Append(engine::tween::DOFade(_image, 0.0f, _hideTime));
}

void HandAnim::SetPos(float x, float y) {
    if (engine::RectTransform* rect = RectTransform()) rect->SetPosition({x, y});
}

void HandAnim::SetLocalPos(float x, float y) {
    if (engine::RectTransform* rect = RectTransform()) rect->SetLocalPosition({x, y});
}

// The handle is reset so that a second call has nothing left to stop.
void HandAnim::StopFrames() {
    if (_coAnimate) StopRoutine(_coAnimate);
    _coAnimate = {};
}

// The index is recorded even when it is out of range, but the sprite then stays.
void HandAnim::ShowFrame(int index) {
    _frame = index;
    if (_image && index >= 0 && index < static_cast<int>(_sprites.size()))
        _image->SetSprite(_sprites[static_cast<std::size_t>(index)]);
}

engine::Routine HandAnim::Animate(HandAnim* self, bool cicle) {
    const int count = static_cast<int>(self->_sprites.size());
    // Also guards the division below.
    if (count == 0) co_return;
    // With 5 frames each stays 0.1 s, and a cycling hand starts a new pass every 0.5 + 1.5 = 2 s.
    const float frameTime = kPassTime / static_cast<float>(count);
    for (;;) {
        for (int i = 0; i < count; ++i) {
            self->ShowFrame(i);
            engine::WaitForSeconds wait{frameTime};
            co_await wait;
        }
        // After a single pass the last frame stays on view.
        if (!cicle) co_return;
        engine::WaitForSeconds pause{kCycleWait};
        co_await pause;
    }
}

void HandAnim::OnDestroy() {
    // The sequence's callback uses this object, so it must be stopped before the hand goes away.
    _tween.Kill();
    RoutineHost::OnDestroy();
}

}  // namespace Quillon
