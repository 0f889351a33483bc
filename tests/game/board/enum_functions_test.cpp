// Grid geometry of the eight directions: the direction between two cells by
// the signs of the differences, stepping on positions and cell indices with
// the board's edges, and the run lengths.
#include <gtest/gtest.h>

#include "game/board/EnumFunctions.h"

namespace {

using Quillon::Direction;
using Quillon::EnumFunctions;
using Quillon::Vector2Int;

TEST(EnumFunctions, CalcDirectionLooksOnlyAtTheSigns) {
    struct Case {
        Vector2Int from, to;
        Direction expected;
    };
    const Case cases[] = {
        {{2, 2}, {2, 0}, Direction::Upper},      {{2, 2}, {4, 0}, Direction::UpperRight},
        {{2, 2}, {5, 2}, Direction::Right},      {{2, 2}, {4, 4}, Direction::DownRight},
        {{2, 2}, {2, 5}, Direction::Down},       {{2, 2}, {0, 4}, Direction::DownLeft},
        {{2, 2}, {0, 2}, Direction::Left},       {{2, 2}, {1, 1}, Direction::UpperLeft},
        {{2, 2}, {2, 2}, Direction::None},
        // Off the eight lines: the diagonal towards the end, whatever the ratio.
        {{2, 2}, {5, 3}, Direction::DownRight},  {{2, 2}, {3, 0}, Direction::UpperRight},
        {{0, 0}, {-1, 5}, Direction::DownLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.from.x << "," << c.from.y << ")->(" << c.to.x << "," << c.to.y
                                          << ")");
        EXPECT_EQ(EnumFunctions::CalcDirection(c.from, c.to), c.expected);
    }
}

TEST(EnumFunctions, StepsOnCellIndicesStopAtTheEdges) {
    struct Case {
        int index;
        Direction direction;
        int sizeX, sizeY, lenght;
        int expected;
    };
    const Case cases[] = {
        {6, Direction::Left, 6, 6, 1, -1},      // column 0: not index 5 on the row above
        {5, Direction::Right, 6, 6, 1, -1},     // the last column does not wrap to the next row
        {14, Direction::DownRight, 6, 6, 1, 21},
        {14, Direction::Upper, 6, 6, 1, 8},
        {14, Direction::UpperLeft, 6, 6, 2, 0},
        {14, Direction::UpperLeft, 6, 6, 3, -1},
        {35, Direction::Down, 6, 6, 1, -1},
        {0, Direction::DownLeft, 6, 6, 1, -1},
        {3, Direction::DownLeft, 6, 4, 2, 13},  // a board wider than tall
        {14, Direction::None, 6, 6, 4, 14},
        {14, Direction::Count, 6, 6, 1, 14},
        {36, Direction::Right, 6, 6, 1, -1},    // a start off the board
        {-1, Direction::Right, 6, 6, 1, -1},
        {0, Direction::Right, 0, 0, 1, -1},     // no cells
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.index << " dir " << static_cast<int>(c.direction) << " x" << c.lenght);
        EXPECT_EQ(EnumFunctions::GetNextIndexInThisDirection(c.index, c.direction, c.sizeX, c.sizeY, c.lenght),
                  c.expected);
    }
}

TEST(EnumFunctions, StepsOnPositionsAgreeWithTheIndexForm) {
    const Direction all[] = {Direction::Upper, Direction::UpperRight, Direction::Right, Direction::DownRight,
                             Direction::Down,  Direction::DownLeft,   Direction::Left,  Direction::UpperLeft};
    for (int index = 0; index < 20; ++index)
        for (Direction d : all) {
            const Vector2Int pos = EnumFunctions::GetVectorPos(index, 5, 4);
            const Vector2Int next = EnumFunctions::GetNextIndexInThisDirection(pos, d, 5, 4);
            const int stepped = EnumFunctions::GetNextIndexInThisDirection(index, d, 5, 4, 1);
            EXPECT_EQ(next == EnumFunctions::kOutside ? -1 : next.x + 5 * next.y, stepped) << index;
            EXPECT_EQ(EnumFunctions::GetNextIndexInThisDirection(pos.x, pos.y, d, 5, 4), next);
        }
    EXPECT_EQ(EnumFunctions::GetNextIndexInThisDirection(1, 1, Direction::Right, 5, 4, 3), (Vector2Int{4, 1}));
    EXPECT_EQ(EnumFunctions::GetNextIndexInThisDirection(1, 1, Direction::Right, 5, 4, 4), EnumFunctions::kOutside);
}

TEST(EnumFunctions, RunLengthsAndPositions) {
    EXPECT_EQ(EnumFunctions::CalcMinWordLenght({0, 0}, {3, 0}), 4);
    EXPECT_EQ(EnumFunctions::CalcMinWordLenght({4, 1}, {1, 4}), 4);
    EXPECT_EQ(EnumFunctions::CalcMinWordLenght({2, 2}, {2, 2}), 1);

    struct Case {
        Vector2Int start;
        Direction direction;
        int maxLenght;
        int expected;
    };
    const Case cases[] = {
        {{0, 0}, Direction::Right, 10, 6},    // the whole row of a 6-column board
        {{0, 0}, Direction::Right, 4, 4},     // capped
        {{4, 0}, Direction::Right, 10, 2},
        {{0, 0}, Direction::Left, 10, 1},     // only the start fits
        {{2, 2}, Direction::DownRight, 10, 4},
        {{0, 0}, Direction::Right, 1, 2},     // below 3: at most 2
        {{6, 0}, Direction::Right, 10, 0},    // a start off the board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start.x << "," << c.start.y << " max " << c.maxLenght);
        EXPECT_EQ(EnumFunctions::CalcMaxWordLenght(c.start, c.direction, 6, 6, c.maxLenght), c.expected);
    }

    EXPECT_EQ(EnumFunctions::GetVectorPos(14, 6, 6), (Vector2Int{2, 2}));
    EXPECT_EQ(EnumFunctions::GetVectorPos(36, 6, 6), EnumFunctions::kOutside);
    EXPECT_EQ(EnumFunctions::GetVectorPos(-3, 6, 6), EnumFunctions::kOutside);
}

}  // namespace
