/*
 * Sets the bottom offset outright, without using the recorded size or position.
 */
#include "ui/screen/BannerAreaResizer.h"

#include "engine/canvas/RectTransform.h"

namespace lm {

void BannerAreaResizer::ApplyBannerArea(float bottom) {
    if (_rectTransform) _rectTransform->SetOffsetMin({0, bottom});
}

}  // namespace lm
