// The idle hint line: the remote schedule of intervals (and what a malformed
// one gives), the line drawn over the first unfound word after the interval
// without a touch, the next interval computed when the player starts a drag
// while it shows, none from level 3 on, pausing, holding the pointer, and the
// tutorial's hint line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "game/board/HintMarkerLine.h"
#include "game/board/HintMarkerLineTutor.h"
#include "game/play/IdleHintSchedule.h"

namespace {

using lmtest::FrameDriver;
using lmtest::TestPlay;
using Quillon::IdleHintSchedule;

struct ScheduleCase {
    std::string text;
    std::map<int, int> pairs;
};

TEST(IdleHintSchedule, ReadsCountSecondsPairsAndSkipsWhatIsNotOne) {
    const std::vector<ScheduleCase> cases = {
        {"1-10,2-20", {{1, 10}, {2, 20}}},
        {"", {}},
        {" 1 - 10 , 2-20 ", {{1, 10}, {2, 20}}},
        {"1-10,1-30,2-5", {{1, 10}, {2, 5}}},       // a count given twice keeps its first pair
        {"1-x,2-5", {{2, 5}}},                      // not two integers
        {"1-,-5,1,3-4-5,2-20", {{2, 20}}},         // no seconds, no count, no dash, three parts
        {"1.5-10,2-2.5,3-7", {{3, 7}}},            // not integers
        {"4-8,,2-3,", {{2, 3}, {4, 8}}},           // empty pairs
        {"99999999999-1,1-99999999999,5-6", {{5, 6}}},  // outside the integer range
    };
    for (const auto& c : cases) EXPECT_EQ(IdleHintSchedule::Parse(c.text), c.pairs) << '"' << c.text << '"';
    EXPECT_EQ(IdleHintSchedule::SecondsFor("1-10,2-20", 2), 20);
    EXPECT_EQ(IdleHintSchedule::SecondsFor("1-10,2-20", 3), std::nullopt);
}

// Frames until the idle hint shows; the seconds it took, or -1 after `limit`.
double SecondsUntilHint(TestPlay& play, double limit) {
    const double start = engine::Time::unscaledTime();
    const bool shown = FrameDriver::RunUntil([&] { return play.game->HintLine() != nullptr; },
                                             static_cast<int>(limit * 60) + 1);
    return shown ? engine::Time::unscaledTime() - start : -1;
}

TEST(IdleHint, WithTheDefaultsTheFirstShowsAfterTenSecondsTheSecondAfterTwentyThenNone) {
    TestPlay play;
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), 0));
    EXPECT_TRUE(play.game->HintAvailable());
    EXPECT_EQ(play.game->HintTimerInterval(), 10.0f);
    EXPECT_NEAR(SecondsUntilHint(play, 15), 10.0, 0.05);
    EXPECT_EQ(play.game->CurrentHintMarkerWord(), "HAVE");
    EXPECT_EQ(play.game->HintLine()->GetObject().Parent(), &play.lines->GetObject());
    const auto shown = play.LastEvent("hint_show");
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(TestPlay::Param(*shown, "word"), "HAVE");
    // The line stays while the player does nothing.
    FrameDriver::RunFor(30);
    EXPECT_NE(play.game->HintLine(), nullptr);
    EXPECT_EQ(play.Count("hint_show"), 1u);

    // A drag started while it shows computes the next interval; finding the word removes the line.
    play.DragWord("HAVE");
    EXPECT_EQ(play.game->HintLine(), nullptr);
    EXPECT_EQ(play.game->HintTimerInterval(), 20.0f);
    EXPECT_EQ(play.game->HintShowedCount(), 2);
    EXPECT_NEAR(SecondsUntilHint(play, 30), 20.0, 0.05);
    EXPECT_EQ(play.game->CurrentHintMarkerWord(), "NICE");

    // The schedule has no third pair: after the next drag no idle hint comes again.
    play.DragWord("NICE");
    EXPECT_FALSE(play.game->HintAvailable());
    EXPECT_EQ(SecondsUntilHint(play, 60), -1);
    EXPECT_EQ(play.Count("hint_show"), 2u);
}

TEST(IdleHint, ADragWithoutAShownHintOnlyRestartsTheWait) {
    TestPlay play;
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), 0));
    FrameDriver::RunFor(8);
    play.DragCells(1, 0, 1, 2);  // a miss
    EXPECT_EQ(play.game->HintShowedCount(), 1);
    EXPECT_NEAR(SecondsUntilHint(play, 15), 10.0, 0.05);
    // A pointer held down keeps the hint away.
    play.game->ClearHintLine();
    engine::PointerInput::Down(play.CellScreen(2, 2));
    FrameDriver::RunFor(15);
    EXPECT_EQ(play.game->HintLine(), nullptr);
    EXPECT_EQ(play.game->HintShowedCount(), 1) << "no hint was shown when the press came";
    engine::PointerInput::Up(play.CellScreen(2, 2));
    EXPECT_NEAR(SecondsUntilHint(play, 15), 10.0, 0.05);
}

TEST(IdleHint, PausedHintsRemoveTheLineAndWaitForTheResume) {
    TestPlay play;
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), 0));
    ASSERT_GT(SecondsUntilHint(play, 15), 0);
    play.game->SetHintsPaused(true);
    FrameDriver::Step();
    EXPECT_EQ(play.game->HintLine(), nullptr);
    EXPECT_EQ(play.lines->GetObject().ChildCount(), 0u);
    EXPECT_EQ(SecondsUntilHint(play, 30), -1);
    play.game->SetHintsPaused(false);
    EXPECT_NEAR(SecondsUntilHint(play, 15), 10.0, 0.05);
    // No hint line during a board turn.
    play.game->ClearHintLine();
    FrameDriver::RunFor(9.9);
    play.game->RotateField();
    FrameDriver::RunFor(0.5);
    EXPECT_EQ(play.game->HintLine(), nullptr);
    EXPECT_GT(SecondsUntilHint(play, 1), 0);
}

struct LevelCase {
    std::string name;
    std::int32_t level;
    lmtest::FakeRemoteConfigService::Values remote;
    double firstHint;  // seconds, -1 for none
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class IdleHintLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(IdleHintLevels, TheLevelAndTheRemoteScheduleDecide) {
    const LevelCase& c = GetParam();
    TestPlay play(c.remote);
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), c.level));
    if (c.firstHint < 0) {
        EXPECT_FALSE(play.game->HintAvailable());
        EXPECT_EQ(SecondsUntilHint(play, 40), -1);
        EXPECT_EQ(play.Count("hint_show"), 0u);
    } else {
        EXPECT_NEAR(SecondsUntilHint(play, 40), c.firstHint, 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Remote, IdleHintLevels,
    ::testing::Values(LevelCase{"Level2", 2, {}, 10}, LevelCase{"Level3", 3, {}, -1}, LevelCase{"Level40", 40, {}, -1},
                      LevelCase{"HintLevelRaised", 5, {{"show_answer_hint_level", "6"}}, 10},
                      LevelCase{"FirstPairMalformed", 0, {{"show_answer_hint_time_new", "1-x,2-5"}}, -1},
                      LevelCase{"CountGivenTwice", 0, {{"show_answer_hint_time_new", "1-4,1-30"}}, 4}),
    [](const auto& info) { return info.param.name; });

TEST(IdleHint, TheTutorialHasNoIdleHintButItsOwnLine) {
    TestPlay play;
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), 0, "tutorial", false, true));
    EXPECT_EQ(SecondsUntilHint(play, 30), -1);
    play.game->DrawTutorHintNew(4, 3, true);
    ASSERT_NE(play.game->TutorHintLine(), nullptr);
    EXPECT_EQ(play.game->CurrentHintMarkerWord(), "HAVE");
    // A new one replaces the old one.
    play.game->SetCurrentTutorWord("HAVE");
    play.DragWord("HAVE");
    play.game->DrawTutorHintNew(4, 3, true);
    FrameDriver::Step();
    EXPECT_EQ(play.game->CurrentHintMarkerWord(), "NICE");
    std::size_t tutorLines = 0;
    for (engine::Object* child : play.lines->GetObject().Children())
        tutorLines += child->ActiveSelf() && child->GetComponent<Quillon::HintMarkerLineTutor>() ? 1 : 0;
    EXPECT_EQ(tutorLines, 1u);
    // With every word found there is nothing to show.
    for (const char* word : {"NICE", "DAY", "FRIEND"}) {
        play.game->SetCurrentTutorWord(word);
        play.DragWord(word);
    }
    play.game->DrawTutorHintNew(4, 3, true);
    EXPECT_EQ(play.game->TutorHintLine(), nullptr);
}

}  // namespace
