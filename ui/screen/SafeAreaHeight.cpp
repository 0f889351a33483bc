/*
 * Adds the chosen strip to the recorded size and keeps x: 100 with a 40-unit strip becomes 140.
 */
#include "ui/screen/SafeAreaHeight.h"

#include "engine/canvas/RectTransform.h"

namespace lm {

void SafeAreaHeight::ApplySafeArea(float bottom, float top) {
    if (_rectTransform) _rectTransform->SetSizeDelta({_originSize.x, _originSize.y + (isTop ? top : bottom)});
}

}  // namespace lm
