/*
 * Records the element's original layout on waking and finds the reference and listener that
 * subclasses ask for when they start.
 */
#include "ui/screen/AScreenAdapter.h"

#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/RectTransform.h"
#include "ui/screen/CanvasListener.h"

namespace lm {

void AScreenAdapter::Awake() {
    _rectTransform = GetComponent<engine::RectTransform>();
    if (_rectTransform) {
        _originSize = _rectTransform->sizeDelta();
        _originAnchoredPosition = _rectTransform->anchoredPosition();
    }
}

void AScreenAdapter::FindReferenceAndListener() {
    // A rectangle set beforehand wins; the scaler is only a fallback.
    if (!_rootTransform)
        if (auto* scaler = GetObject().GetComponentInParent<engine::CanvasScaler>(true))
            _rootTransform = scaler->GetComponent<engine::RectTransform>();
    _canvasListener = GetObject().GetComponentInParent<CanvasListener>(true);
}

bool AScreenAdapter::ReferenceHeight(float& height) const {
    if (!_rootTransform) return false;
    // Written even when the result is false for a height of 0 or less; a missing reference leaves
    // it untouched.
    height = _rootTransform->rect().height;
    return height > 0.0f;
}

}  // namespace lm
