// The bone on the board: placed on a fresh level while the pet is on and
// hungry, collected by the find whose run covers it (the find shows once the
// screen's bone flight is over), the skip's form that leaves the pet prompt
// to the screen, the tap on the bone, and continuations that arrive after
// the level has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "engine/core/Random.h"
#include "game/board/WordItemView.h"
#include "game/economy/BonesManager.h"
#include "game/economy/BrushesManager.h"
#include "game/economy/PetManager.h"
#include "ui/windows/PetEatingWindow.h"

namespace {

using Client::AppData;
using Client::BonesManager;
using Client::PetManager;
using lmtest::FrameDriver;
using lmtest::TestPlay;

constexpr std::int32_t kPetLevel = 6;  // the pet is on from 5 completed levels

// The tutorial board with the bone on the given cell of a fresh level.
class Bone : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::Seed(7);
        AppData::SetClassicGamesEnded(kPetLevel);
        ASSERT_TRUE(PetManager::IsActive());
        ASSERT_TRUE(PetManager::IsHungry());
        ASSERT_TRUE(BonesManager::NeedAddBoneToLevel());
        play.holdBoneFlights = true;
        ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kPetLevel));
    }
    // The word whose cells hold the bone.
    std::string BoneWord() const {
        for (const auto& [word, cells] : play.game->WordsIndices())
            if (std::find(cells.begin(), cells.end(), play.game->CellIdBone()) != cells.end()) return word;
        return {};
    }
    TestPlay play;
};

TEST_F(Bone, AFreshLevelGetsOneOnACellOfOneOfItsWords) {
    const std::int32_t cell = play.game->CellIdBone();
    ASSERT_NE(cell, -1);
    ASSERT_FALSE(BoneWord().empty());
    for (std::int32_t i = 0; i < 36; ++i) EXPECT_EQ(play.game->Cell(i)->HaveBone(), i == cell) << i;
    EXPECT_TRUE(play.game->IsStartWithBone());
    EXPECT_EQ(BonesManager::NextLevelWithBone(), kPetLevel + 5);
    ASSERT_TRUE(play.gameManager->CurrentProgress().has_value());
    EXPECT_EQ(play.gameManager->CurrentProgress()->BoneKey, cell);
    EXPECT_EQ(TestPlay::Param(*play.LastEvent("game_start"), "lvl_with_bone"), "1");
    // Seeded picks reach different words and cells over many levels.
    std::vector<std::int32_t> cells{cell};
    for (int i = 0; i < 12; ++i) {
        play.game->Dispose();
        BonesManager::SetNextLevelWithBone(kPetLevel);
        play.gameManager->SetCurrentProgress(std::nullopt);
        ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kPetLevel));
        cells.push_back(play.game->CellIdBone());
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_GE(std::unique(cells.begin(), cells.end()) - cells.begin(), 4);
}

TEST_F(Bone, TheFindOverTheBoneShowsAfterItsFlight) {
    const std::string word = BoneWord();
    const std::int32_t cell = play.game->CellIdBone();
    play.DragWord(word);
    ASSERT_EQ(play.boneCells, std::vector<std::int32_t>{cell});
    EXPECT_EQ(BonesManager::BonesCount(), 1);
    EXPECT_FALSE(play.game->Cell(cell)->HaveBone());
    EXPECT_EQ(play.game->CellIdBone(), -1);
    EXPECT_TRUE(play.game->IsOpenedBoneThisLevel());
    EXPECT_EQ(play.gameManager->CurrentProgress()->BoneKey, -1);
    EXPECT_TRUE(play.gameManager->CurrentProgress()->BoneOpened);
    // The word counts as found but shows in the panel only after the flight.
    EXPECT_EQ(play.game->InsertedWords().back().first, word);
    EXPECT_FALSE(play.panel->EntryFor(word)->GetIsPassed());
    EXPECT_EQ(play.Count("game_word_end"), 0u);
    ASSERT_EQ(play.heldBoneFlights.size(), 1u);
    play.heldBoneFlights[0]();
    EXPECT_TRUE(play.panel->EntryFor(word)->GetIsPassed());
    const auto end = play.LastEvent("game_word_end");
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(TestPlay::Param(*end, "bone"), "1");
    EXPECT_EQ(TestPlay::Param(*end, "lvl_with_bone"), "1");
    // A second call of the continuation shows nothing again.
    const int colour = Client::BrushesManager::CurrentBrushColorIndex();
    play.heldBoneFlights[0]();
    EXPECT_EQ(Client::BrushesManager::CurrentBrushColorIndex(), colour);
    EXPECT_EQ(play.Count("game_word_end"), 1u);
    EXPECT_TRUE(play.windows.asked.empty()) << "one bone of four does not feed the pet";
}

TEST_F(Bone, ATapOnTheBoneIsReported) {
    const std::int32_t cell = play.game->CellIdBone();
    int taps = 0;
    auto connection = play.game->OnClickBone.Connect([&] { ++taps; });
    const auto at = play.game->Cell(cell)->RectTransform()->ScreenCenter();
    engine::PointerInput::Tap(at);
    FrameDriver::Step();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(play.game->Cell(cell)->HaveBone(), true) << "a one-letter run collects nothing";
    EXPECT_EQ(BonesManager::BonesCount(), 0);
}

TEST_F(Bone, ASkipThatFeedsThePetLeavesThePromptToTheScreen) {
    BonesManager::SetBonesCount(BonesManager::BonesForFeed() - 1);
    AppData::IsNeedShowPetPrompt = false;
    play.game->HintSkip(70);
    FrameDriver::RunFor(2.0);
    ASSERT_EQ(play.heldBoneFlights.size(), 1u);
    EXPECT_EQ(BonesManager::BonesCount(), 0);
    EXPECT_FALSE(PetManager::IsHungry());
    play.heldBoneFlights[0]();
    EXPECT_TRUE(AppData::IsNeedShowPetPrompt);
    EXPECT_TRUE(play.windows.asked.empty());
    FrameDriver::RunFor(2.0);
    EXPECT_TRUE(play.game->IsWin);
    // The skip's bookkeeping ran before its words: the count before the feed.
    EXPECT_EQ(TestPlay::Param(*play.LastEvent("game_win"), "bones_count"),
              std::to_string(BonesManager::BonesForFeed() - 1));
}

TEST_F(Bone, AFlightThatEndsAfterTheLevelWasLeftDoesNothing) {
    // The last word carries the bone; the player leaves during its flight.
    const std::string word = BoneWord();
    for (const auto& [w, question] : play.game->Questions())
        if (w != word) play.DragWord(w);
    ASSERT_TRUE(play.heldBoneFlights.empty());
    play.DragWord(word);
    ASSERT_EQ(play.heldBoneFlights.size(), 1u);
    EXPECT_FALSE(play.game->IsWin);
    std::vector<std::int32_t> completed;
    auto connection = play.game->OnLevelCompleted.Connect([&](std::int32_t r) { completed.push_back(r); });
    play.game->Dispose();
    FrameDriver::Step();
    play.heldBoneFlights[0]();
    FrameDriver::RunFor(3.0);
    EXPECT_FALSE(play.game->IsWin);
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(AppData::ClassicGamesEnded(), kPetLevel);
    EXPECT_EQ(play.Count("game_win"), 0u);
    EXPECT_EQ(play.Count("game_word_end"), 3u) << "the fourth word was never shown";
    // The snapshot saved with the last find wins the level when it is opened again.
    ASSERT_TRUE(play.gameManager->CurrentProgress().has_value());
    EXPECT_EQ(play.gameManager->CurrentProgress()->InsertedWords.size(), 4u);
    play.holdBoneFlights = false;
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kPetLevel));
    EXPECT_TRUE(play.game->IsWin);
    EXPECT_EQ(AppData::ClassicGamesEnded(), kPetLevel + 1);
    EXPECT_TRUE(play.boneCells.size() == 1u) << "no bone is placed on a restored level";
}

TEST_F(Bone, AFeedAsksForThePetEatingWindowAndGoesOnWithoutOne) {
    // The recording manager hands out no window: the find shows at once.
    BonesManager::SetBonesCount(BonesManager::BonesForFeed() - 1);
    play.holdBoneFlights = false;
    const std::string word = BoneWord();
    play.DragWord(word);
    EXPECT_EQ(play.windows.asked, std::vector<std::string>{"PetEatingWindow"});
    EXPECT_EQ(BonesManager::BonesCount(), 0);
    EXPECT_FALSE(PetManager::IsHungry());
    EXPECT_TRUE(play.panel->EntryFor(word)->GetIsPassed());
    EXPECT_EQ(play.Count("game_word_end"), 1u);
}

// A feed from a find opens the game's own pet-eating window; the find shows
// once the player has closed it, unless the level was left meanwhile.
class BoneFeed : public ::testing::TestWithParam<bool> {};

TEST_P(BoneFeed, TheFindShowsWhenThePetEatingWindowHasHidden) {
    const bool leaves = GetParam();
    engine::Random::Seed(7);
    TestPlay play({}, TestPlay::Windows::Real);
    AppData::SetClassicGamesEnded(kPetLevel);
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kPetLevel));
    const std::int32_t boneCell = play.game->CellIdBone();
    ASSERT_NE(boneCell, -1);
    std::string word;
    for (const auto& [w, cells] : play.game->WordsIndices())
        if (std::find(cells.begin(), cells.end(), boneCell) != cells.end()) word = w;
    BonesManager::SetBonesCount(BonesManager::BonesForFeed() - 1);
    play.DragWord(word);
    ASSERT_EQ(play.boneCells, std::vector<std::int32_t>{boneCell});
    EXPECT_FALSE(PetManager::IsHungry());
    ASSERT_TRUE(play.realWindows->IsOpened<lm::PetEatingWindow>());
    EXPECT_FALSE(play.panel->EntryFor(word)->GetIsPassed());
    EXPECT_EQ(play.Count("game_word_end"), 0u);
    FrameDriver::RunFor(1.5);
    EXPECT_FALSE(play.panel->EntryFor(word)->GetIsPassed()) << "the window waits for the player";
    if (leaves) play.game->Dispose();
    const int colour = Client::BrushesManager::CurrentBrushColorIndex();
    // The player skips the meal and goes on from the happy pet.
    auto* window = play.realWindows->GetWindow<lm::PetEatingWindow>();
    const auto tap = [window](const char* path) {
        engine::Object* button = window->GetObject().Find(path);
        ASSERT_NE(button, nullptr) << path;
        engine::PointerInput::Tap(button->GetComponent<engine::RectTransform>()->ScreenCenter());
        FrameDriver::Step();
    };
    tap("Panel/Part1/Skip");
    FrameDriver::RunFor(0.65);
    tap("Panel/Part2/Ok");
    FrameDriver::RunFor(1.5);
    EXPECT_FALSE(play.realWindows->IsOpened<lm::PetEatingWindow>());
    EXPECT_EQ(play.Count("game_word_end"), leaves ? 0u : 1u);
    EXPECT_EQ(Client::BrushesManager::CurrentBrushColorIndex() != colour, !leaves)
        << "the colour moves on with a shown find";
    if (!leaves) {
        EXPECT_TRUE(play.panel->EntryFor(word)->GetIsPassed());
    }
    EXPECT_FALSE(play.game->IsWin);
}

INSTANTIATE_TEST_SUITE_P(Pet, BoneFeed, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LevelLeftMeanwhile" : "LevelStillOn"; });

class BoneOff : public ::testing::TestWithParam<bool> {};

TEST_P(BoneOff, NoBoneWhileThePetIsOffOrFed) {
    const bool fed = GetParam();
    TestPlay play;
    AppData::SetClassicGamesEnded(fed ? kPetLevel : 4);
    if (fed) PetManager::UpdateNextHungryTime();
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), AppData::ClassicGamesEnded()));
    EXPECT_EQ(play.game->CellIdBone(), -1);
    EXPECT_FALSE(play.gameManager->CurrentProgress().has_value());
    EXPECT_EQ(TestPlay::Param(*play.LastEvent("game_start"), "lvl_with_bone"), "0");
}

INSTANTIATE_TEST_SUITE_P(Pet, BoneOff, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fed" : "NotYetOn"; });

}  // namespace
