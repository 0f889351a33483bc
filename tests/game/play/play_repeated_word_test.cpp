// A level that lists a word twice (CAT along row 0 and backwards along row 2):
// one panel entry, one find of either listing counts, and everything the
// engine draws by itself (the hint booster, the skip, the restore, the idle
// hint and the tutorial hint) covers the first listing from its first cell
// to its last.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "game/board/BaseMarkerLine.h"
#include "game/board/HintMarkerLine.h"
#include "game/board/HintMarkerLineTutor.h"
#include "game/board/WordItemView.h"

namespace {

using lm::ProgressManager::Level;
using lmtest::FrameDriver;
using lmtest::TestPlay;
using Strings = std::vector<std::string>;

// C A T X Q
// Z Z Z Z A
// T A C Z Z      CAT again, read right to left
// D O G Z Z
// Z Z Z Z Z
Level CatTwice() {
    Level level;
    for (const char* row : {"CATXQ", "ZZZZA", "TACZZ", "DOGZZ", "ZZZZZ"}) {
        std::vector<std::string> letters;
        for (const char* c = row; *c; ++c) letters.emplace_back(1, *c);
        level.matrix.push_back(letters);
    }
    level.words = {"CAT", "DOG", "CAT"};
    level.questions = {"Pet", "Friend", "Pet again"};
    level.indices = {{{0, 0}, {0, 1}, {0, 2}}, {{3, 0}, {3, 1}, {3, 2}}, {{2, 2}, {2, 1}, {2, 0}}};
    return level;
}

// The stroke runs from the centre of cell (0, 0) to that of (0, 2): it
// starts on the first cell, lies along the row and is two cells long.
// length: the bar's full length, when it differs from its length now (an animated bar).
void ExpectOnFirstListing(const TestPlay& play, const Quillon::BaseMarkerLine* stroke, float length = -1) {
    ASSERT_NE(stroke, nullptr);
    const float cell = play.Cell(0, 0)->RectTransform()->rect().width;
    const engine::Vec2 start = stroke->RectTransform()->ScreenCenter();
    EXPECT_NEAR((start - play.CellScreen(0, 0)).Length(), 0.0f, 0.5f);
    EXPECT_NEAR(length >= 0 ? length : stroke->LineRect()->sizeDelta().x, 2 * cell + stroke->Width(), 0.5f);
    EXPECT_NEAR(std::fmod(stroke->RotatedTransform()->worldRotationZ() + 360.0f, 360.0f), 0.0f, 0.01f);
}

class RepeatedWord : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lm::LevelCheck::Check(CatTwice()).Ok());
        ASSERT_TRUE(play.Start(CatTwice()));
    }
    TestPlay play;
};

TEST_F(RepeatedWord, ThePanelListsItOnceAndEitherListingFindsIt) {
    EXPECT_EQ(play.panel->CountWords(), 2);
    EXPECT_EQ(play.game->Questions(), (std::vector<std::pair<std::string, std::string>>{{"CAT", "Pet"}, {"DOG", "Friend"}}));
    ASSERT_EQ(play.game->WordsIndices().size(), 2u);
    EXPECT_EQ(play.game->WordsIndices()[0].second, (std::vector<std::int32_t>{0, 1, 2, 12, 11, 10}));
    // The second listing, as the player may find it.
    play.DragCells(2, 2, 2, 0);
    EXPECT_TRUE(play.panel->EntryFor("CAT")->GetIsPassed());
    // The first listing no longer counts.
    play.DragCells(0, 0, 0, 2);
    EXPECT_EQ(play.game->InsertedWords().size(), 1u);
    EXPECT_FALSE(play.game->IsWin);
    play.DragWord("DOG");
    EXPECT_TRUE(play.game->IsWin);
    EXPECT_TRUE(play.game->IsAllWordsInserted());
}

TEST_F(RepeatedWord, TheHintBoosterDrawsTheFirstListing) {
    play.DragWord("DOG");
    play.game->HintBooster(10);
    ASSERT_EQ(play.game->InsertedWords().size(), 2u);
    EXPECT_EQ(play.game->InsertedWords().back().first, "CAT");
    EXPECT_TRUE(play.game->IsWin);
    auto* stroke = play.lines->GetObject().Find("Stroke_CAT");
    ASSERT_NE(stroke, nullptr);
    FrameDriver::RunFor(1.0);  // the replay has drawn the whole bar
    ExpectOnFirstListing(play, stroke->GetComponent<Quillon::BaseMarkerLine>());
}

TEST_F(RepeatedWord, TheSkipDrawsTheFirstListing) {
    play.DragWord("DOG");
    play.game->HintSkip(70);
    FrameDriver::RunFor(1.0);
    EXPECT_TRUE(play.game->IsWin);
    ASSERT_EQ(play.game->InsertedWords().size(), 2u);
    auto* stroke = play.lines->GetObject().Find("Stroke_CAT");
    ASSERT_NE(stroke, nullptr);
    ExpectOnFirstListing(play, stroke->GetComponent<Quillon::BaseMarkerLine>());
}

TEST_F(RepeatedWord, TheRestoreDrawsTheFirstListing) {
    lm::ProgressManager::LevelProgress snapshot;
    snapshot.Number = 0;
    snapshot.SizeX = snapshot.SizeY = 5;
    snapshot.InsertedWords = {{"CAT", 1, 3}};
    snapshot.BoneKey = -1;
    play.game->Dispose();
    play.gameManager->SetCurrentProgress(snapshot);
    ASSERT_TRUE(play.Start(CatTwice()));
    ASSERT_TRUE(play.loaded->restored);
    EXPECT_TRUE(play.panel->EntryFor("CAT")->GetIsPassed());
    auto* stroke = play.lines->GetObject().Find("Stroke_CAT");
    ASSERT_NE(stroke, nullptr);
    ExpectOnFirstListing(play, stroke->GetComponent<Quillon::BaseMarkerLine>());
}

TEST_F(RepeatedWord, TheIdleHintDrawsTheFirstListing) {
    FrameDriver::RunFor(10.1);
    ASSERT_NE(play.game->HintLine(), nullptr);
    EXPECT_EQ(play.game->CurrentHintMarkerWord(), "CAT");
    ExpectOnFirstListing(play, play.game->HintLine());
    // The hint goes when its word is found.
    play.DragCells(2, 2, 2, 0);
    EXPECT_EQ(play.game->HintLine(), nullptr);
}

TEST(RepeatedWordTutorial, TheTutorialHintDrawsTheFirstListing) {
    TestPlay play;
    ASSERT_TRUE(play.Start(CatTwice(), 0, "tutorial", false, true));
    play.game->DrawTutorHintNew(3, 2, false);
    ASSERT_NE(play.game->TutorHintLine(), nullptr);
    ExpectOnFirstListing(play, play.game->TutorHintLine(), play.game->TutorHintLine()->SizeFull().x);
    EXPECT_EQ(play.game->TutorHintLine()->GetObject().Parent(), &play.lines->GetObject());
    play.game->KillTutorHint();
    EXPECT_EQ(play.game->TutorHintLine(), nullptr);
}

}  // namespace
