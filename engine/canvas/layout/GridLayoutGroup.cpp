/*
 * Works out how many columns and rows a grid needs, reports the resulting size, then places the
 * children. The horizontal input pass runs the base class step before reading the child list, and
 * the later passes reuse that list. SetCells only sizes the children in its horizontal call. It
 * places them on both axes in the vertical call, when the group's width and height are both
 * settled.
 */
#include "engine/canvas/layout/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

void GridLayoutGroup::SetCellSize(Vec2 s) {
    if (_cell == s) return;
    _cell = s;
    Changed();
}
void GridLayoutGroup::SetSpacing(Vec2 s) {
    if (_spacing == s) return;
    _spacing = s;
    Changed();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
    if (_corner == c) return;
    _corner = c;
    Changed();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
    if (_axis == a) return;
    _axis = a;
    Changed();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    if (_constraint == c) return;
    _constraint = c;
    Changed();
}
void GridLayoutGroup::SetConstraintCount(int n) {
    // The count is used as a divisor below, so it must not drop under 1.
    n = std::max(1, n);
    if (_count == n) return;
    _count = n;
    Changed();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _count;
    } else if (_constraint == Constraint::FixedRowCount) {
        // Subtracting 0.001 stops a quotient a hair above a whole number from adding a column.
        // With 2 rows, 6 children give 3 columns and 7 give 4.
        minColumns = preferredColumns = static_cast<int>(std::ceil(n / static_cast<float>(_count) - 0.001f));
    } else {
        minColumns = 1;
        // Without a fixed count the preferred shape is close to a square: 10 children ask for 4
        // columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = padding().horizontal();
    // Each column counts one cell and one gap, and the last gap is taken off again. Three cells of
    // 100 with spacing 10 need 320 plus padding. The -1 leaves the flexible size not given.
    SetLayoutInputForAxis(pad + (_cell.x + _spacing.x) * minColumns - _spacing.x,
                          pad + (_cell.x + _spacing.x) * preferredColumns - _spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(_count) - 0.001f));
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _count;
    } else {
        // The row count depends on the width already set, so the horizontal axis must be finished
        // first.
        const float width = rectTransform()->rect().width;
        const int columns = std::max(
            1, static_cast<int>(std::floor((width - padding().horizontal() + _spacing.x + 0.001f) / (_cell.x + _spacing.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(columns)));
    }
    const float space = padding().vertical() + (_cell.y + _spacing.y) * minRows - _spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCells(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCells(1); }

void GridLayoutGroup::SetCells(int axis) {
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; places once both axes are known.
        for (RectTransform* c : children) {
            // Both anchors sit on the same point, so the size delta alone gives the child its cell
            // size.
            c->SetAnchors({0, 1}, {0, 1});
            c->SetSizeDelta(_cell);
        }
        return;
    }
    if (n == 0) return;
    const Rect r = rectTransform()->rect();
    int cellsX = 1, cellsY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellsX = _count;
        if (n > cellsX) cellsY = n / cellsX + (n % cellsX > 0 ? 1 : 0);
    } else if (_constraint == Constraint::FixedRowCount) {
        cellsY = _count;
        if (n > cellsY) cellsX = n / cellsY + (n % cellsY > 0 ? 1 : 0);
    } else {
        // One spacing is added because the last cell needs no gap after it: a width of 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3. A cell and gap that take up no room put
        // no limit on the count, and the clamps below bring it back to what the children need.
        cellsX = _cell.x + _spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.width - padding().horizontal() + _spacing.x + 0.001f) /
                                                               (_cell.x + _spacing.x))));
        cellsY = _cell.y + _spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.height - padding().vertical() + _spacing.y + 0.001f) /
                                                               (_cell.y + _spacing.y))));
    }
    // Relies on the order of the Corner values: the remainder tells right from left and the
    // quotient lower from upper. LowerRight is 3, so both are 1.
    const int cornerX = static_cast<int>(_corner) % 2;
    const int cornerY = static_cast<int>(_corner) / 2;
    int perMain, actualX, actualY;
    if (_axis == Axis::Horizontal) {
        perMain = cellsX;
        // Only cells in use count towards the block, so 2 children in 3 fixed columns are aligned
        // as a block 2 wide.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
    }
    const Vec2 required{actualX * _cell.x + (actualX - 1) * _spacing.x, actualY * _cell.y + (actualY - 1) * _spacing.y};
    const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (_axis == Axis::Horizontal) {
            // With 3 cells per row, child 4 lands in column 1 of row 1, counting from 0.
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Filling from the right or the bottom mirrors the index within the used cells: in 3
        // columns, column 0 becomes column 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0, start.x + (_cell.x + _spacing.x) * px, _cell.x);
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1, start.y + (_cell.y + _spacing.y) * py, _cell.y);
    }
}

}  // namespace engine
