#pragma once
// Pulls the element's bottom edge in from its parent's bottom edge by the
// bottom strip and its top edge by the top strip (both by the larger of the
// two with useMax); the horizontal offsets become 0.

#include "ui/screen/ASafeArea.h"

namespace lm {

class SafeAreaResizer : public ASafeArea {
public:
    bool useMax = false;
    void ApplySafeArea(float bottom, float top) override;
};

}  // namespace lm
