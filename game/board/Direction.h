#pragma once
// The eight directions of a run of letters on the board. Positions are
// (x = column, y = row) with row 0 at the top: Upper decreases the row,
// Right increases the column.

#include <cstdint>

namespace Quillon {

enum class Direction : std::int32_t {
    None = 0,
    Upper = 1,
    UpperRight = 2,
    Right = 3,
    DownRight = 4,
    Down = 5,
    DownLeft = 6,
    Left = 7,
    UpperLeft = 8,
    Count = 9,
};

}  // namespace Quillon
