/*
 * Spins a picture with one looping tween held in a sequence, which Play replaces and Stop or
 * destruction ends.
 */
#include "ui/popups/LoaderAnimation.h"

#include <limits>

#include "engine/canvas/RectTransform.h"
#include "engine/tween/CanvasShortcuts.h"

namespace lm {

void LoaderAnimation::Play() {
    if (!_rectTransform) return;
    _rectTransform->GetObject().SetActive(true);
    _rectTransform->SetLocalEulerAngles({0, 180, 0});
    // Ending the old sequence first keeps a repeated Play from stacking two turns.
    _sequence.Kill();
    _sequence = engine::Tweens::NewSequence();
    _sequence.SetTarget(this);
    _sequence.Append(Animation());
}

engine::Tween LoaderAnimation::Animation() {
    // A full 360 degrees ends where it began, so each restart is seamless, and linear easing keeps
    // the speed even across it.
    return engine::tween::DOLocalRotate(_rectTransform, 360.0f, kTurnTime, engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(std::numeric_limits<int>::max(), engine::LoopType::Restart);
}

void LoaderAnimation::Stop() {
    if (_rectTransform) _rectTransform->GetObject().SetActive(false);
    _sequence.Kill();
    _sequence = {};
}

void LoaderAnimation::OnDestroy() {
    _sequence.Kill();
    _sequence = {};
}

}  // namespace lm
