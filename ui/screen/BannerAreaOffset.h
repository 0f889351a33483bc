#pragma once
// Moves the element up by the banner's height.

#include "ui/screen/ABannerArea.h"

namespace lm {

class BannerAreaOffset : public ABannerArea {
public:
    void ApplyBannerArea(float bottom) override;
};

}  // namespace lm
