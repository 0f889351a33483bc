/*
 * Adds the banner to the recorded y and keeps x: y -20 becomes 30 for a 50-unit banner.
 */
#include "ui/screen/BannerAreaOffset.h"

#include "engine/canvas/RectTransform.h"

namespace lm {

void BannerAreaOffset::ApplyBannerArea(float bottom) {
    if (_rectTransform)
        _rectTransform->SetAnchoredPosition({_originAnchoredPosition.x, _originAnchoredPosition.y + bottom});
}

}  // namespace lm
