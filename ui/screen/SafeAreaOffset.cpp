/*
 * Shifts from the recorded position; y grows upwards, so a 40-unit top strip takes y 0 to -40 and
 * a bottom one to 40.
 */
#include "ui/screen/SafeAreaOffset.h"

#include "engine/canvas/RectTransform.h"

namespace lm {

void SafeAreaOffset::ApplySafeArea(float bottom, float top) {
    if (!_rectTransform) return;
    const engine::Vec2 o = _originAnchoredPosition;
    _rectTransform->SetAnchoredPosition(isTop ? engine::Vec2{o.x, o.y - top} : engine::Vec2{o.x, o.y + bottom});
}

}  // namespace lm
