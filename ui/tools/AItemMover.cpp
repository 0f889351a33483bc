/*
 * Builds one-shot flights for an item as sequences that the caller receives. Move and MoveScale
 * both open with Begin, which resets the item, add their own tweens, and close with Finish, which
 * deactivates the object again.
 */
#include "ui/tools/AItemMover.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/tween/CanvasShortcuts.h"

namespace lm {

void AItemMover::Awake() {
    if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
}

engine::Sequence AItemMover::Begin(engine::Vec2 from) {
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetTarget(this);
    // The reset waits in a callback, so building a sequence leaves the item untouched until
    // playback reaches this step.
    seq.AppendCallback([this, from] {
        GetObject().SetActive(true);
        if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
        if (_rectTransform) {
            _rectTransform->SetPosition(from);
            _rectTransform->SetLocalScale({1, 1});
        }
    });
    return seq;
}

void AItemMover::Finish(engine::Sequence& seq) {
    seq.AppendCallback([this] { GetObject().SetActive(false); });
}

engine::Sequence AItemMover::Move(engine::Vec2 from, engine::Vec2 to, float duration) {
    engine::Sequence seq = Begin(from);
    seq.Append(engine::tween::DOMove(_rectTransform, to, duration));
    seq.Join(engine::tween::DOFade(_canvasGroup, 1.0f, kFadeInTime));
    Finish(seq);
    return seq;
}

engine::Sequence AItemMover::MoveScale(engine::Vec2 from, engine::Vec2 to, float duration) {
    engine::Sequence seq = Begin(from);
    seq.Append(engine::tween::DOFade(_canvasGroup, 1.0f, kQuickFadeTime));
    // The move starts where the fade ends. With duration 1, growth runs from 0.1 to 0.6 s, the
    // shrink inserted at 0.6 ends with the move at 1.1.
    const float moveAt = kQuickFadeTime;
    const float half = duration * 0.5f;
    seq.Append(engine::tween::DOMove(_rectTransform, to, duration));
    seq.Join(engine::tween::DOScale(_rectTransform, kGrowScale, half));
    seq.Insert(moveAt + half, engine::tween::DOScale(_rectTransform, 1.0f, half));
    seq.Append(engine::tween::DOScale(_rectTransform, kEndScale, kEndScaleTime));
    Finish(seq);
    return seq;
}

}  // namespace lm
