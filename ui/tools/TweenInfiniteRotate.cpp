/*
 * Runs an endless relative rotation held in one tween handle. With the defaults, three loops turn
 * the object by -45 degrees.
 */
#include "ui/tools/TweenInfiniteRotate.h"

#include "engine/canvas/RectTransform.h"
#include "engine/tween/CanvasShortcuts.h"

namespace lm {

void TweenInfiniteRotate::OnEnable() {
    // Stopping the old turn first keeps repeated enables from stacking rotations.
    _rotateTween.Kill();
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    _rotateTween = engine::tween::DOLocalRotate(rect, _rotationVector.z, _time, engine::RotateMode::Relative)
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(engine::kEndless, engine::LoopType::Incremental);
}

void TweenInfiniteRotate::OnDestroy() { _rotateTween.Kill(); }

}  // namespace lm
