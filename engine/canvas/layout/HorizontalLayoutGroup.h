/*
 * Ties the shared row-or-column code to a row, passing axis 0 for widths and 1 for heights.
 */
#pragma once
// Children in a row, left to right.

#include "engine/canvas/layout/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    void CalculateLayoutInputHorizontal() override {
        // Only the horizontal pass runs this base step, so it must come before the vertical pass.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
};

}  // namespace engine
