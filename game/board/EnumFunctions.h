#pragma once
// Grid geometry of the eight directions: the direction from one cell to
// another, stepping along a direction, and run lengths. Positions are
// (x = column, y = row), row 0 at the top; a cell index is x + sizeX * y.
// A position or index off the board (or a board without cells) answers
// (-1, -1) or -1.

#include <cstdint>

#include "game/board/Direction.h"

namespace Quillon {

struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};

class EnumFunctions {
public:
    EnumFunctions() = delete;

    static constexpr Vector2Int kOutside{-1, -1};

    // From pos1 towards pos2 by the signs of the differences only: any end
    // off the eight lines gives the diagonal towards it; the same cell None.
    static Direction CalcDirection(Vector2Int pos1, Vector2Int pos2);

    // The position lenght cells away in the direction (None and Count stay
    // put), or (-1, -1) when it leaves 0 <= x < sizeX, 0 <= y < sizeY.
    static Vector2Int GetNextIndexInThisDirection(std::int32_t x, std::int32_t y, Direction direction,
                                                  std::int32_t sizeX, std::int32_t sizeY, std::int32_t lenght);
    // The same on cell indices (the form the play engine uses, with lenght 1).
    static std::int32_t GetNextIndexInThisDirection(std::int32_t index, Direction direction, std::int32_t sizeX,
                                                    std::int32_t sizeY, std::int32_t lenght);
    // One step.
    static Vector2Int GetNextIndexInThisDirection(Vector2Int pos, Direction direction, std::int32_t sizeX,
                                                  std::int32_t sizeY);
    static Vector2Int GetNextIndexInThisDirection(std::int32_t x, std::int32_t y, Direction direction,
                                                  std::int32_t sizeX, std::int32_t sizeY);

    // Cells from start to finish on a straight line: max(|dx|, |dy|) + 1.
    static std::int32_t CalcMinWordLenght(Vector2Int startPos, Vector2Int finishPos);
    // Cells, the start included, that fit on the board from the start in the
    // direction, at most maxLenght (at most 2 when maxLenght is below 3); 0
    // for a start off the board.
    static std::int32_t CalcMaxWordLenght(Vector2Int startPos, Direction direction, std::int32_t sizeX,
                                          std::int32_t sizeY, std::int32_t maxLenght);
    // (index mod sizeX, index div sizeX), or (-1, -1) off the board.
    static Vector2Int GetVectorPos(std::int32_t index, std::int32_t sizeX, std::int32_t sizeY);

    // The one-cell step of a direction; (0, 0) for None and Count.
    static Vector2Int Step(Direction direction);
};

}  // namespace Quillon
