/*
 * Does the board's grid arithmetic with static functions that hold no state. Step turns a
 * direction into a column and row offset, the full GetNextIndexInThisDirection multiplies it by a
 * length and checks the bounds, and the shorter overloads and CalcMaxWordLenght build on that.
 * Index forms go through GetVectorPos first.
 */
#include "game/board/EnumFunctions.h"

#include <algorithm>
#include <cstdlib>

namespace Quillon {
namespace {

bool Inside(std::int64_t x, std::int64_t y, std::int32_t sizeX, std::int32_t sizeY) {
    return x >= 0 && y >= 0 && x < sizeX && y < sizeY;
}

}  // namespace

Vector2Int EnumFunctions::Step(Direction direction) {
    switch (direction) {
        case Direction::Upper: return {0, -1};
        case Direction::UpperRight: return {1, -1};
        case Direction::Right: return {1, 0};
        case Direction::DownRight: return {1, 1};
        case Direction::Down: return {0, 1};
        case Direction::DownLeft: return {-1, 1};
        case Direction::Left: return {-1, 0};
        case Direction::UpperLeft: return {-1, -1};
        default: return {0, 0};
    }
}

// The differences are pos1 minus pos2, so a negative dx means the target lies to the right. From
// (1, 1) to (4, 2) dx is -3 and dy is -1, which gives DownRight although the cells share no exact
// diagonal.
Direction EnumFunctions::CalcDirection(Vector2Int pos1, Vector2Int pos2) {
    // Widened before subtracting, so that far apart coordinates cannot overflow.
    const std::int64_t dx = std::int64_t{pos1.x} - pos2.x;
    const std::int64_t dy = std::int64_t{pos1.y} - pos2.y;
    if (dx == 0 && dy == 0) return Direction::None;
    if (dx == 0) return dy < 0 ? Direction::Down : Direction::Upper;
    if (dy == 0) return dx < 0 ? Direction::Right : Direction::Left;
    if (dx > 0) return dy > 0 ? Direction::UpperLeft : Direction::DownLeft;
    return dy > 0 ? Direction::UpperRight : Direction::DownRight;
}

// From (2, 3) on a 5 x 5 board, UpperRight with lenght 2 gives (4, 1); lenght 3 would give x = 5
// and so answers kOutside.
Vector2Int EnumFunctions::GetNextIndexInThisDirection(std::int32_t x, std::int32_t y, Direction direction,
                                                      std::int32_t sizeX, std::int32_t sizeY, std::int32_t lenght) {
    const Vector2Int step = Step(direction);
    const std::int64_t nx = x + std::int64_t{step.x} * lenght;
    const std::int64_t ny = y + std::int64_t{step.y} * lenght;
    if (!Inside(nx, ny, sizeX, sizeY)) return kOutside;
    return {static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny)};
}

// Going through a position keeps a step from wrapping into the next row. On a board 5 wide, index
// 7 is (2, 1) and one step Down gives 12, while index 4 to the Right gives -1 and not 5.
std::int32_t EnumFunctions::GetNextIndexInThisDirection(std::int32_t index, Direction direction, std::int32_t sizeX,
                                                        std::int32_t sizeY, std::int32_t lenght) {
    const Vector2Int pos = GetVectorPos(index, sizeX, sizeY);
    if (pos == kOutside) return -1;
    const Vector2Int next = GetNextIndexInThisDirection(pos.x, pos.y, direction, sizeX, sizeY, lenght);
    if (next == kOutside) return -1;
    return next.x + sizeX * next.y;
}

Vector2Int EnumFunctions::GetNextIndexInThisDirection(Vector2Int pos, Direction direction, std::int32_t sizeX,
                                                      std::int32_t sizeY) {
    return GetNextIndexInThisDirection(pos.x, pos.y, direction, sizeX, sizeY, 1);
}

Vector2Int EnumFunctions::GetNextIndexInThisDirection(std::int32_t x, std::int32_t y, Direction direction,
                                                      std::int32_t sizeX, std::int32_t sizeY) {
    return GetNextIndexInThisDirection(x, y, direction, sizeX, sizeY, 1);
}

std::int32_t EnumFunctions::CalcMinWordLenght(Vector2Int startPos, Vector2Int finishPos) {
    const std::int64_t dx = std::llabs(std::int64_t{startPos.x} - finishPos.x);
    const std::int64_t dy = std::llabs(std::int64_t{startPos.y} - finishPos.y);
    // The gap between two 32-bit coordinates can exceed 32 bits, so the result is capped before
    // the cast.
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::max(dx, dy) + 1, INT32_MAX));
}

std::int32_t EnumFunctions::CalcMaxWordLenght(Vector2Int startPos, Direction direction, std::int32_t sizeX,
                                              std::int32_t sizeY, std::int32_t maxLenght) {
    if (!Inside(startPos.x, startPos.y, sizeX, sizeY)) return 0;
    const std::int32_t limit = maxLenght < 3 ? 2 : maxLenght;
    std::int32_t count = 1;
    // Tries ever longer steps from the start until one leaves the board or the limit is reached.
    // From (3, 0) on a 5 x 5 board to the Right, (4, 0) fits and (5, 0) does not, so the answer is
    // 2. None and Count never leave the start cell and therefore return the limit.
    while (count < limit &&
           GetNextIndexInThisDirection(startPos.x, startPos.y, direction, sizeX, sizeY, count) != kOutside)
        ++count;
    return count;
}

Vector2Int EnumFunctions::GetVectorPos(std::int32_t index, std::int32_t sizeX, std::int32_t sizeY) {
    // The sizes are tested first because the index is divided by sizeX. Dividing also avoids the
    // product sizeX * sizeY, which could overflow.
    if (sizeX <= 0 || sizeY <= 0 || index < 0 || index / sizeX >= sizeY) return kOutside;
    return {index % sizeX, index / sizeX};
}

}  // namespace Quillon
