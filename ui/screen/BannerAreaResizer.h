#pragma once
// Pulls the element's bottom edge in from its parent's bottom edge by the
// banner's height, with no horizontal offset; the top edge is left alone.

#include "ui/screen/ABannerArea.h"

namespace lm {

class BannerAreaResizer : public ABannerArea {
public:
    void ApplyBannerArea(float bottom) override;
};

}  // namespace lm
