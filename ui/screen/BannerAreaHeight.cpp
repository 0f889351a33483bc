/*
 * Adds the banner to the size recorded in Awake: 100 and a 50-unit banner give 150.
 */
#include "ui/screen/BannerAreaHeight.h"

#include "engine/canvas/RectTransform.h"

namespace lm {

void BannerAreaHeight::ApplyBannerArea(float bottom) {
    if (_rectTransform) _rectTransform->SetSizeDelta({_originSize.x, _originSize.y + bottom});
}

}  // namespace lm
