/*
 * Switches the object on for a height above 0, otherwise off.
 */
#include "ui/screen/BannerAreaActive.h"

namespace lm {

void BannerAreaActive::ApplyBannerArea(float bottom) { GetObject().SetActive(bottom > 0.0f); }

}  // namespace lm
