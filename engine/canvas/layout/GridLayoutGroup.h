#pragma once
// Children in a grid of equal cells: each child gets the cell size and its
// place, filling rows (or columns) from the start corner. The number of
// columns is fixed, the number of rows is fixed, or as many columns fit.

#include "engine/canvas/layout/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return _cell; }
    void SetCellSize(Vec2 s);
    Vec2 spacing() const { return _spacing; }
    void SetSpacing(Vec2 s);
    Corner startCorner() const { return _corner; }
    void SetStartCorner(Corner c);
    Axis startAxis() const { return _axis; }
    void SetStartAxis(Axis a);
    Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint c);
    int constraintCount() const { return _count; }
    void SetConstraintCount(int n);  // at least 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCells(int axis);
    Vec2 _cell{100, 100};
    Vec2 _spacing{0, 0};
    Corner _corner = Corner::UpperLeft;
    Axis _axis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _count = 2;
};

}  // namespace engine
