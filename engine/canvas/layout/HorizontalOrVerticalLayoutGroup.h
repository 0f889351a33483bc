#pragma once
// Lays the children out in a row or a column with spacing. With child
// control the group sets the children's sizes from their layout sizes (min,
// then preferred, then flexible share of the room left); without it, it only
// positions them with their own sizes. Force expand gives every child a
// flexible size of at least 1.

#include "engine/canvas/layout/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float s);
    bool childControlWidth() const { return _controlW; }
    bool childControlHeight() const { return _controlH; }
    void SetChildControl(bool width, bool height);
    bool childForceExpandWidth() const { return _expandW; }
    bool childForceExpandHeight() const { return _expandH; }
    void SetChildForceExpand(bool width, bool height);

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

private:
    void ChildSizes(RectTransform& child, int axis, bool control, bool expand, float& min, float& preferred,
                    float& flexible) const;
    bool _vertical;
    float _spacing = 0;
    bool _controlW = true, _controlH = true;
    bool _expandW = true, _expandH = true;
};

}  // namespace engine
