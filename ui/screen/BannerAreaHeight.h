#pragma once
// Grows the element by the banner's height.

#include "ui/screen/ABannerArea.h"

namespace lm {

class BannerAreaHeight : public ABannerArea {
public:
    void ApplyBannerArea(float bottom) override;
};

}  // namespace lm
