// The board's cells on a headless canvas: the engine's pointer events turned
// into one callback each for press, drag and release (the press cell keeps
// the drag), blocked input, the bone tap, the letters as Init lays them out,
// and the select tween.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/Text.h"
#include "runtime/extensions/StringExtensions.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

using lmtest::FrameDriver;
using Quillon::CellView;

// The callbacks a cell reported, in order.
struct Recorder {
    std::vector<std::string> events;
    void Wire(CellView* cell, bool bone = false) {
        cell->Init(cell->LetterIndex, cell->Letter, 13.4f / 6, bone,
                   [this](CellView* c) { events.push_back("begin " + c->GetObject().Name()); },
                   [this] { events.push_back("drag"); },
                   [this](bool skipLine, bool skipPassed) {
                       events.push_back(std::string("end ") + (skipLine ? "1" : "0") + (skipPassed ? "1" : "0"));
                   },
                   [this] { events.push_back("bone"); });
    }
};

void Press(engine::Vec2 p) {
    engine::PointerInput::Down(p);
    FrameDriver::Step();
}
void MoveTo(engine::Vec2 p) {
    engine::PointerInput::Move(p);
    FrameDriver::Step();
}
void Release(engine::Vec2 p) {
    engine::PointerInput::Up(p);
    FrameDriver::Step();
}

TEST(CellView, ADragAcrossTheBoardReportsToThePressCellOnly) {
    lmtest::TestBoard board;
    Recorder rec;
    for (CellView* cell : board.cellViews) rec.Wire(cell);
    const engine::Vec2 from = board.CellScreen(0, 0), to = board.CellScreen(0, 3);
    Press(from);
    for (int i = 1; i <= 4; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 4));
    Release(to);
    ASSERT_GE(rec.events.size(), 3u);
    EXPECT_EQ(rec.events.front(), "begin Cell_0_0");
    EXPECT_EQ(rec.events.back(), "end 10");  // the release reports once, with the line animation skipped
    const auto drags = std::count(rec.events.begin(), rec.events.end(), "drag");
    EXPECT_EQ(drags, 4);
    EXPECT_EQ(rec.events.size(), 6u);
    EXPECT_FALSE(board.Cell(0, 0)->IsDragging());
}

TEST(CellView, OnePressOneDragOneReleaseGiveOneCallbackEach) {
    lmtest::TestBoard board;
    Recorder rec;
    rec.Wire(board.Cell(2, 2));
    const engine::Vec2 at = board.CellScreen(2, 2);
    Press(at);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"begin Cell_2_2"}));
    MoveTo(at + engine::Vec2{40, 0});  // beyond the drag threshold
    EXPECT_EQ(rec.events, (std::vector<std::string>{"begin Cell_2_2", "drag"}));
    Release(at + engine::Vec2{40, 0});
    EXPECT_EQ(rec.events, (std::vector<std::string>{"begin Cell_2_2", "drag", "end 10"}));
    // No bone: a tap presses and releases, and nothing more.
    rec.events.clear();
    Press(at);
    Release(at);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"begin Cell_2_2", "end 10"}));
}

TEST(CellView, ABlockedCellIgnoresEverything) {
    lmtest::TestBoard board;
    Recorder rec;
    CellView* cell = board.Cell(3, 3);
    rec.Wire(cell, true);
    cell->BlockInput(true);
    const engine::Vec2 at = board.CellScreen(3, 3);
    Press(at);
    MoveTo(at + engine::Vec2{50, 0});
    Release(at + engine::Vec2{50, 0});
    Press(at);
    Release(at);
    EXPECT_TRUE(rec.events.empty());
    // Blocked between the press and the release: the release is ignored too.
    cell->BlockInput(false);
    Press(at);
    cell->BlockInput(true);
    Release(at);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"begin Cell_3_3"}));
    cell->BlockInput(false);
    cell->SkipDrag();
    Press(at);
    Release(at);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"begin Cell_3_3", "begin Cell_3_3", "end 10", "bone"}));
}

TEST(CellView, ATapOnTheBoneCellChecksARunAndReportsTheBone) {
    lmtest::TestBoard board;
    Recorder rec;
    CellView* cell = board.Cell(4, 1);
    rec.Wire(cell, true);
    ASSERT_TRUE(cell->HaveBone());
    const engine::Vec2 at = board.CellScreen(4, 1);
    Press(at);
    Release(at);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"begin Cell_4_1", "end 10", "bone"}));
    // Without the bone the tap is only a run.
    cell->HideBoneIcon();
    EXPECT_FALSE(cell->HaveBone());
    EXPECT_FALSE(cell->GetBoneIconRect()->GetObject().ActiveInHierarchy());
    rec.events.clear();
    Press(at);
    Release(at);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"begin Cell_4_1", "end 10"}));
}

TEST(CellView, InitShowsTheUpperCaseLetterSizedToTheBoardAndTheBoneToTheCell) {
    lmtest::TestBoard board;
    CellView* cell = board.Cell(1, 1);
    cell->Init(7, U'ä', 2.0f, true, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(cell->LetterIndex, 7);
    EXPECT_EQ(cell->Letter, U'ä');
    EXPECT_EQ(cell->LetterText()->text(), "Ä");
    EXPECT_EQ(cell->WhiteLetterText()->text(), "Ä");
    EXPECT_EQ(cell->LetterText()->color(), lm::StringExtensions::ToColor("#3A2E4D"));  // the template's, alpha 1
    EXPECT_FALSE(cell->WhiteLetterText()->GetObject().ActiveSelf());
    // The template's area and sizes (for the reference board) times the factor,
    // from the template's values every time.
    cell->Init(7, U'k', 2.0f, false, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(cell->LetterText()->rectTransform()->offsetMin(), (engine::Vec2{-8, -8}));
    EXPECT_EQ(cell->LetterText()->rectTransform()->offsetMax(), (engine::Vec2{8, 8}));
    EXPECT_FLOAT_EQ(cell->LetterText()->fontSize(), 88);
    EXPECT_FLOAT_EQ(cell->LetterFontSize(), 88);
    EXPECT_EQ(cell->LetterText()->text(), "K");
    // The bone: a square of cell width x 0.7 + 18.
    cell->SetBone(true);
    auto* bone = cell->GetBoneIconRect()->ParentRect();
    EXPECT_TRUE(bone->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(bone->sizeDelta().x, board.cellSize * 0.7f + 18);
    EXPECT_FLOAT_EQ(bone->sizeDelta().y, board.cellSize * 0.7f + 18);
    cell->EnableBone(false);
    EXPECT_TRUE(cell->HaveBone());
    EXPECT_FALSE(bone->GetObject().ActiveSelf());
    // The light letter.
    cell->SetWhite();
    EXPECT_TRUE(cell->WhiteLetterText()->GetObject().ActiveInHierarchy());
    cell->SetBlack();
    EXPECT_FALSE(cell->WhiteLetterText()->GetObject().ActiveInHierarchy());
}

TEST(CellView, SelectGrowsTheLetterAndDeselectBringsItBack) {
    lmtest::TestBoard board;
    CellView* cell = board.Cell(0, 0);
    auto* letter = cell->LetterText()->rectTransform();
    cell->Select();
    FrameDriver::RunFor(0.1);
    const float half = letter->localScale().x;
    EXPECT_GT(half, 1.02f);  // on its way
    EXPECT_LT(half, 1.19f);
    FrameDriver::RunFor(0.2);
    EXPECT_FLOAT_EQ(letter->localScale().x, 1.2f);
    cell->Deselect();
    FrameDriver::RunFor(0.3);
    EXPECT_FLOAT_EQ(letter->localScale().x, 1.0f);
    // A select stopped halfway by a deselect (twice) ends back at 1.
    cell->Select();
    FrameDriver::RunFor(0.1);
    cell->Deselect();
    cell->Deselect();
    FrameDriver::RunFor(0.3);
    EXPECT_FLOAT_EQ(letter->localScale().x, 1.0f);
}

}  // namespace
