/*
 * Sets both edges outright: bottom 20 and top 50 give offsets 20 and -50, or 50 and -50 with
 * useMax.
 */
#include "ui/screen/SafeAreaResizer.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"

namespace lm {

void SafeAreaResizer::ApplySafeArea(float bottom, float top) {
    if (!_rectTransform) return;
    if (useMax) bottom = top = std::max(bottom, top);
    _rectTransform->SetOffsetMin({0, bottom});
    _rectTransform->SetOffsetMax({0, -top});
}

}  // namespace lm
