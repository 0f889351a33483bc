#pragma once
// Moves the element down by the top strip (isTop) or up by the bottom strip.

#include "ui/screen/ASafeArea.h"

namespace lm {

class SafeAreaOffset : public ASafeArea {
public:
    bool isTop = false;
    void ApplySafeArea(float bottom, float top) override;
};

}  // namespace lm
