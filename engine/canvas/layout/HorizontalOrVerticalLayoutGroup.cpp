/*
 * Measures and places children for both rows and columns, treating each axis as either the one the
 * children follow or the one across it. CalcAlongAxis adds sizes up along the line and takes the
 * largest across it, then reports the totals. SetChildrenAlongAxis reads those totals back to
 * share out the real size, so the inputs for an axis must be calculated before its children are
 * set. Both get child sizes from ChildSizes with the same flags, which keeps totals and placement
 * in step.
 */
#include "engine/canvas/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/canvas/layout/LayoutUtility.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    if (_spacing == s) return;
    _spacing = s;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControl(bool width, bool height) {
    if (_controlW == width && _controlH == height) return;
    _controlW = width;
    _controlH = height;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    if (_expandW == width && _expandH == height) return;
    _expandW = width;
    _expandH = height;
    Changed();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, bool control, bool expand,
                                                 float& min, float& preferred, float& flexible) const {
    // A child whose size is not controlled counts with its current size as both minimum and
    // preferred, so it can't shrink. Force expand can still give it a larger slot to sit in.
    if (!control) {
        min = child.rect().size()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float padding = axis == 0 ? this->padding().horizontal() : this->padding().vertical();
    const bool control = axis == 0 ? _controlW : _controlH;
    const bool expand = axis == 0 ? _expandW : _expandH;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis runs across the line of children: the height of a row or the width of a
    // column.
    const bool alongOther = _vertical ^ (axis == 1);
    for (RectTransform* child : rectChildren()) {
        float mn, pref, flex;
        ChildSizes(*child, axis, control, expand, mn, pref, flex);
        if (alongOther) {
            totalMin = std::max(mn + padding, totalMin);
            totalPreferred = std::max(pref + padding, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        } else {
            totalMin += mn + _spacing;
            totalPreferred += pref + _spacing;
            totalFlexible += flex;
        }
    }
    // Every child added a gap, but there is none after the last. Children of 50 and 80 with
    // spacing 10 and padding 20 total 160.
    if (!alongOther && !rectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = rectTransform()->rect().size()[axis];
    const bool control = axis == 0 ? _controlW : _controlH;
    const bool expand = axis == 0 ? _expandW : _expandH;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOther = _vertical ^ (axis == 1);
    const float padding = axis == 0 ? this->padding().horizontal() : this->padding().vertical();
    if (alongOther) {
        const float inner = size - padding;
        for (RectTransform* child : rectChildren()) {
            float mn, pref, flex;
            ChildSizes(*child, axis, control, expand, mn, pref, flex);
            // A flexible child fills the inner room, others stop at their preferred size, and
            // neither goes below the minimum. With a size of 200, padding 20, minimum 50 and
            // preferred 120, the result is 180 if flexible and 120 if not.
            const float required = std::clamp(inner, mn, flex > 0 ? std::max(mn, size) : std::max(mn, pref));
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned inside its slot: 100 in a slot of
                // 180 at 0.5 moves by 40.
                const float offsetInCell = (required - child->rect().size()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? this->padding().left : this->padding().top;
    float flexibleMultiplier = 0;
    const float totalMin = axis == 0 ? minWidth() : minHeight();
    const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With nothing flexible to take the spare room, the whole block is aligned instead.
        // Padding is taken off because the offset is asked for the content alone.
        if (totalFlexible == 0) pos = GetStartOffset(axis, totalPreferred - padding);
        else if (totalFlexible > 0) flexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    // Between the total minimum and preferred sizes, all children grow by the same fraction. With
    // totals of 100 and 300 and a size of 200 it is 0.5, so a child of 40 to 120 gets 80. Equal
    // totals are skipped to avoid dividing by zero.
    if (totalMin != totalPreferred) minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (RectTransform* child : rectChildren()) {
        float mn, pref, flex;
        ChildSizes(*child, axis, control, expand, mn, pref, flex);
        float childSize = mn + (pref - mn) * minMaxLerp;
        childSize += flex * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->rect().size()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Moves on by the slot, not the child's own size, so an uncontrolled child doesn't shift
        // the ones after it.
        pos += childSize + _spacing;
    }
}

}  // namespace engine
