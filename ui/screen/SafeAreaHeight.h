#pragma once
// Grows the element by the top strip (isTop) or by the bottom strip.

#include "ui/screen/ASafeArea.h"

namespace lm {

class SafeAreaHeight : public ASafeArea {
public:
    bool isTop = true;
    void ApplySafeArea(float bottom, float top) override;
};

}  // namespace lm
