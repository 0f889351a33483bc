// Drags across the tutorial board through the engine's pointer events: the
// run each release checks, what a find keeps (the stroke, the panel entry,
// the record) and what a miss does (the stroke fades, the wrong-word sound
// and a light vibration), the end cell's 10-point rule, the letter sound,
// and the blocked cells during set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PlayTestSupport.h"
#include "engine/canvas/graphics/Text.h"
#include "game/board/BaseMarkerLine.h"
#include "game/board/WordItemView.h"

namespace {

using lmtest::FrameDriver;
using lmtest::TestPlay;
using Cell = lm::ProgressManager::Level::Cell;
using Sounds = std::vector<std::pair<std::string, float>>;

struct SelectionCase {
    std::string name;
    std::vector<std::string> before;  // words found first, by drags
    Cell from, to;
    float shortBy = 0;       // the drag stops this many screen points before `to`'s centre
    std::string tutorWord;   // the tutorial's expected word; "" plays the board as a level
    std::string run;         // the run the release checks
    bool found = false;
    std::string marked;      // the panel entry the drag marks
    std::vector<std::string> strokes;  // the strokes on the board afterwards
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class Selection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, TheReleaseChecksTheRunAndKeepsOnlyAFind) {
    const SelectionCase& c = GetParam();
    TestPlay play;
    const bool tutorial = !c.tutorWord.empty();
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), 0, tutorial ? "tutorial" : "12", false, tutorial));
    play.game->SetCurrentTutorWord(c.tutorWord);
    for (const auto& word : c.before) {
        if (tutorial) play.game->SetCurrentTutorWord(word);
        play.DragWord(word);
        ASSERT_TRUE(play.panel->EntryFor(word)->GetIsPassed()) << word;
    }
    play.game->SetCurrentTutorWord(c.tutorWord);
    FrameDriver::RunFor(1.0);
    play.TakeSounds();
    const std::size_t impacts = play.LightImpacts();
    std::vector<std::pair<bool, std::string>> checks;
    auto connection = play.game->OnSomeWordChecked.Connect(
        [&](bool found, std::string run) { checks.emplace_back(found, std::move(run)); });

    engine::Vec2 to = play.CellScreen(c.to[0], c.to[1]);
    const engine::Vec2 from = play.CellScreen(c.from[0], c.from[1]);
    if (c.shortBy > 0) to = to - (to - from) * (c.shortBy / (to - from).Length());
    TestPlay::Drag(from, to);

    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0], std::make_pair(c.found, c.run));
    const Sounds sounds = play.TakeSounds();
    if (c.found) {
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), std::make_pair(std::string("SelectWordRight"), 0.3f)),
                  sounds.end());
        EXPECT_EQ(play.LightImpacts(), impacts);
        EXPECT_EQ(play.game->InsertedWords().back().first, c.marked);
        EXPECT_EQ(play.game->InsertedWords().back().second.BrushIndex, 0);
    } else {
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), std::make_pair(std::string("SelectWordWrong"), 1.0f)),
                  sounds.end());
        EXPECT_EQ(play.LightImpacts(), impacts + 1);
    }
    for (const auto& [word, question] : play.game->Questions()) {
        const bool expected = word == c.marked || std::find(c.before.begin(), c.before.end(), word) != c.before.end();
        EXPECT_EQ(play.panel->EntryFor(word)->GetIsPassed(), expected) << word;
    }
    if (!tutorial && c.found) {
        const auto end = play.LastEvent("game_word_end");
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(TestPlay::Param(*end, "word"), c.run);
        EXPECT_EQ(TestPlay::Param(*end, "level_id"), "12");
    }
    if (tutorial) {
        EXPECT_EQ(play.Count("game_word_end"), 0u);
    }
    // A missed stroke fades and goes; found strokes stay, named by their word.
    FrameDriver::RunFor(1.0);
    EXPECT_EQ(play.StrokeNames(), c.strokes);
    EXPECT_EQ(play.drawing->GetObject().ChildCount(), 0u);
    EXPECT_EQ(play.game->CurrentLine(), nullptr);
    EXPECT_EQ(play.game->EnteredWord(), "");
}

INSTANTIATE_TEST_SUITE_P(
    TutorialBoard, Selection,
    ::testing::Values(
        SelectionCase{"FriendRightToLeft", {}, {5, 5}, {5, 0}, 0, "", "DNEIRF", true, "FRIEND", {"Stroke_FRIEND"}},
        SelectionCase{"HaveForwards", {}, {0, 0}, {0, 3}, 0, "", "HAVE", true, "HAVE", {"Stroke_HAVE"}},
        SelectionCase{"DayDiagonal", {"NICE"}, {2, 3}, {4, 1}, 0, "", "DAY", true, "DAY", {"Stroke_NICE", "Stroke_DAY"}},
        SelectionCase{"FoundAgainFails", {"HAVE"}, {0, 0}, {0, 3}, 0, "", "HAVE", false, "", {"Stroke_HAVE"}},
        SelectionCase{"ReleaseFifteenPointsShort", {}, {5, 0}, {5, 5}, 15, "", "FRIEND", true, "FRIEND",
                      {"Stroke_FRIEND"}},
        SelectionCase{"OneCell", {}, {2, 2}, {2, 2}, 0, "", "A", false, "", {}},
        SelectionCase{"NoWord", {}, {1, 0}, {1, 3}, 0, "", "LKXD", false, "", {}},
        SelectionCase{"PartOfAWord", {}, {0, 0}, {0, 2}, 0, "", "HAV", false, "", {}},
        SelectionCase{"TutorialOtherPanelWord", {}, {0, 5}, {3, 5}, 0, "HAVE", "NICE", false, "", {}},
        SelectionCase{"TutorialCurrentWord", {"HAVE"}, {3, 5}, {0, 5}, 0, "NICE", "ECIN", true, "NICE",
                      {"Stroke_HAVE", "Stroke_NICE"}}),
    [](const auto& info) { return info.param.name; });

TEST(SelectionRun, TheEndCellJoinsWithinTenPointsAndAlwaysOnRelease) {
    TestPlay play;
    ASSERT_TRUE(play.Start(TestPlay::Tutorial()));
    const engine::Vec2 from = play.CellScreen(5, 0), last = play.CellScreen(5, 5);
    const engine::Vec2 dir = (last - from) * (1.0f / (last - from).Length());
    engine::PointerInput::Down(from);
    FrameDriver::Step();
    // The stroke's end stops 15 points short, then 9 points short of the last centre.
    for (const auto& [shortBy, run] : std::vector<std::pair<float, std::string>>{{15, "FRIEN"}, {11, "FRIEN"}, {9, "FRIEND"}}) {
        engine::PointerInput::Move(last - dir * shortBy);
        FrameDriver::Step();
        EXPECT_EQ(play.game->EnteredWord(), run) << shortBy << " points short";
    }
    // Back to 15 short: the letter leaves the run again, and the release puts it back.
    engine::PointerInput::Move(last - dir * 15.0f);
    FrameDriver::Step();
    EXPECT_EQ(play.game->EnteredWord(), "FRIEN");
    std::string checked;
    auto connection = play.game->OnSomeWordChecked.Connect([&](bool, std::string run) { checked = std::move(run); });
    engine::PointerInput::Up(last - dir * 15.0f);
    FrameDriver::Step();
    EXPECT_EQ(checked, "FRIEND");
    EXPECT_TRUE(play.panel->EntryFor("FRIEND")->GetIsPassed());
}

TEST(SelectionRun, TheRunFollowsTheStrokeCellByCellWithTheLetterSound) {
    TestPlay play;
    ASSERT_TRUE(play.Start(TestPlay::Tutorial()));
    play.TakeSounds();
    engine::PointerInput::Down(play.CellScreen(0, 0));
    FrameDriver::Step();
    EXPECT_EQ(play.game->EnteredWord(), "H");
    ASSERT_NE(play.game->CurrentLine(), nullptr);
    EXPECT_EQ(play.game->CurrentLine()->GetObject().Parent(), &play.drawing->GetObject());
    EXPECT_EQ(play.game->CurrentLine()->Width(), play.Cell(0, 0)->RectTransform()->rect().width * 0.7f);
    play.TakeSounds();
    std::vector<std::string> runs;
    for (int column = 1; column <= 3; ++column) {
        engine::PointerInput::Move(play.CellScreen(0, column));
        FrameDriver::Step();
        runs.push_back(play.game->EnteredWord());
        EXPECT_EQ(play.TakeSounds(), (Sounds{{"SelectLetter", 1.0f}})) << column;
        // The letters under the stroke show light; the last one is enlarged.
        for (int c = 0; c <= 3; ++c)
            EXPECT_EQ(play.Cell(0, c)->WhiteLetterText()->GetObject().ActiveSelf(), c <= column) << column << c;
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"HA", "HAV", "HAVE"}));
    // A move that keeps the run's length plays no letter sound.
    engine::PointerInput::Move(play.CellScreen(0, 3) + engine::Vec2{5, 0});
    FrameDriver::Step();
    EXPECT_TRUE(play.TakeSounds().empty());
    // Turning the drag down the first column starts the run over from the press cell.
    engine::PointerInput::Move(play.CellScreen(3, 0));
    FrameDriver::Step();
    EXPECT_EQ(play.game->EnteredWord(), "HLEF");
    EXPECT_FALSE(play.Cell(0, 3)->WhiteLetterText()->GetObject().ActiveSelf());
    engine::PointerInput::Up(play.CellScreen(3, 0));
    FrameDriver::Step();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_FALSE(play.Cell(r, c)->WhiteLetterText()->GetObject().ActiveSelf());
}

TEST(SelectionSetUp, CellsIgnoreTouchesUntilSetUpHasCompleted) {
    TestPlay play;
    play.Begin(TestPlay::Tutorial());
    const auto loaded = [&] { return play.loaded.has_value(); };
    EXPECT_EQ(play.game->CellCount(), 36u);
    EXPECT_EQ(play.game->Cell(33)->GetObject().Name(), "Cell_5_3");
    int frames = 0;
    while (!loaded() && frames < 10) {
        EXPECT_TRUE(play.game->Cell(0)->IsInputBlocked());
        engine::PointerInput::Down(play.game->Cell(0)->RectTransform()->ScreenCenter());
        FrameDriver::Step();
        engine::PointerInput::Up(play.game->Cell(0)->RectTransform()->ScreenCenter());
        ++frames;
        EXPECT_EQ(play.game->CurrentLine(), nullptr) << "frame " << frames;
        EXPECT_EQ(Quillon::Game::IsInit, loaded());
    }
    EXPECT_TRUE(loaded());
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(Quillon::Game::IsInit);
    EXPECT_FALSE(play.game->Cell(0)->IsInputBlocked());
    // The cells now lie under the holder that turns with the board, in a square grid.
    const float side = TestPlay::kBoardSize / 6;
    EXPECT_EQ(play.game->Cell(0)->GetObject().Parent(), &play.cells->GetObject());
    EXPECT_NEAR(play.game->Cell(0)->RectTransform()->rect().width, side, 0.01f);
    EXPECT_NEAR((play.CellScreen(0, 1) - play.CellScreen(0, 0)).Length(), side, 0.01f);
    EXPECT_NEAR((play.CellScreen(1, 0) - play.CellScreen(0, 0)).Length(), side, 0.01f);
    // The borders reach an edge cell's centre plus a seventh of a cell.
    const float f = TestPlay::kBoardSize - side, m = side / 3.5f;
    EXPECT_EQ(play.game->Borders(), (engine::Rect{-(f + m) / 2, -(f + m) / 2, f + m, f + m}));
    play.DragWord("HAVE");
    EXPECT_TRUE(play.panel->EntryFor("HAVE")->GetIsPassed());
}

TEST(SelectionSetUp, TheLevelCheckRefusesALevelThatCannotBePlayed) {
    TestPlay play;
    lmtest::LogCapture log;
    auto level = TestPlay::Tutorial();
    level.indices[0].pop_back();  // HAVE with three cells
    bool loaded = false;
    play.game->Init(level, 0, "12", [&](bool, std::int32_t, float) { loaded = true; }, false, false);
    FrameDriver::Steps(10);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(play.game->CellCount(), 0u);
    EXPECT_TRUE(log.Contains("[Game] level 12 refused"));
}

}  // namespace
