#pragma once
// Shows the element's object exactly while the banner takes room.

#include "ui/screen/ABannerArea.h"

namespace lm {

class BannerAreaActive : public ABannerArea {
public:
    void ApplyBannerArea(float bottom) override;
};

}  // namespace lm
