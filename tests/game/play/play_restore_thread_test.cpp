// The in-level snapshot against the real progress file in the process's data
// folder (written by the data layer's worker): its content after each change,
// a level left and opened again as it was (the boot's read of the file
// included), which snapshots a level accepts, and a snapshot that already
// holds every word.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "game/board/WordItemView.h"
#include "game/economy/BrushesManager.h"
#include "game/economy/PetManager.h"
#include "game/play/TimerForGameAnalytics.h"

namespace {

using Client::AppData;
using Client::TimerForGameAnalytics;
using lm::InsertedWordParam;
using lm::ProgressManager::LevelProgress;
using lmtest::FrameDriver;
using lmtest::TestPlay;
using Words = std::vector<InsertedWordParam>;

// No gift step follows it, the pet is off and no idle hint shows.
constexpr std::int32_t kLevel = 3;
// The pet is on from 5 completed levels.
constexpr std::int32_t kPetLevel = 5;

LevelProgress Snapshot(Words words, std::int32_t angle = 0, std::int32_t bone = -1) {
    LevelProgress p;
    p.Number = kLevel;
    p.SizeX = 6;
    p.SizeY = 6;
    p.Time = 95;
    p.InterShowedCount = 2;
    p.InsertedWords = std::move(words);
    p.CurrentAngle = angle;
    p.BoneKey = bone;
    p.HintUsed = 1;
    p.RotatedUsed = 3;
    return p;
}

// The world z angle of a rectangle.
float WorldZ(const engine::RectTransform* rect) {
    float z = std::fmod(rect->worldRotationZ(), 360.0f);
    return z < 0 ? z + 360.0f : z;
}

// The progress file once its writes have ended.
std::optional<LevelProgress> File(TestPlay& play) {
    TestPlay::SettleFiles();
    return play.ProgressFile();
}

TEST(PlaySnapshot, TheProgressFileFollowsEveryChangeUntilTheWin) {
    TestPlay play;
    AppData::SetClassicGamesEnded(kLevel);
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kLevel));
    EXPECT_EQ(File(play), std::nullopt) << "nothing changed yet";

    play.DragWord("DAY", true);
    LevelProgress expected = Snapshot({{"DAY", 0, 0}});
    expected.Time = TimerForGameAnalytics::Seconds();
    expected.InterShowedCount = 0;
    expected.HintUsed = expected.RotatedUsed = 0;
    EXPECT_EQ(File(play), expected);
    EXPECT_EQ(play.gameManager->CurrentProgress(), expected);

    // A turn: the angle and the count.
    play.game->RotateField();
    expected.CurrentAngle = -180;
    expected.RotatedUsed = 1;
    expected.Time = TimerForGameAnalytics::Seconds();
    EXPECT_EQ(File(play), expected);
    FrameDriver::RunFor(1.0);

    // The hint booster: the word in the booster's look, the player's colour kept.
    const int colour = Client::BrushesManager::CurrentBrushColorIndex();
    play.game->HintBooster(10);
    ASSERT_EQ(play.game->InsertedWords().size(), 2u);
    const std::string hinted = play.game->InsertedWords().back().first;
    expected.InsertedWords.push_back({hinted, 8, colour});
    expected.HintUsed = 1;
    expected.Time = TimerForGameAnalytics::Seconds();
    EXPECT_EQ(File(play), expected);
    EXPECT_EQ(Client::BrushesManager::CurrentBrushColorIndex(), colour);

    // The home button saves through the game manager, with the level clock's seconds.
    FrameDriver::RunFor(3.0);
    ASSERT_EQ(play.gameManager->Game(), play.game);
    play.gameManager->SaveProgress();
    expected.Time = TimerForGameAnalytics::Seconds();
    EXPECT_GE(expected.Time, 4);
    EXPECT_EQ(File(play), expected);

    // The win removes the file and the game manager's copy; nothing is written after.
    for (const auto& [word, question] : play.game->Questions())
        if (!play.panel->EntryFor(word)->GetIsPassed()) play.DragWord(word);
    EXPECT_TRUE(play.game->IsWin);
    EXPECT_EQ(File(play), std::nullopt);
    EXPECT_FALSE(play.gameManager->CurrentProgress().has_value());
    play.gameManager->SaveProgress();
    play.game->RotateField();
    EXPECT_EQ(File(play), std::nullopt);
}

TEST(PlaySnapshot, ALevelLeftAndOpenedAgainResumesAsItWas) {
    TestPlay play;
    AppData::SetClassicGamesEnded(kLevel);
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kLevel));
    Client::BrushesManager::SetCurrentBrush(Client::Brushes::brush_2);
    Client::BrushesManager::SetCurrentBrushColorIndex(0);
    play.game->SelectMarker();
    play.DragWord("FRIEND", true);
    play.DragWord("HAVE");
    play.game->RotateField();
    FrameDriver::RunFor(1.0);
    play.game->InterShowedCount = 4;  // copied in by the game screen from a restored snapshot
    FrameDriver::RunFor(94.0, 0.25f);
    play.gameManager->SaveProgress();
    const std::int32_t seconds = TimerForGameAnalytics::Seconds();
    EXPECT_EQ(seconds, 95);
    const auto saved = File(play);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->InsertedWords, (Words{{"FRIEND", 2, 0}, {"HAVE", 2, 1}}));

    // The screen goes; the next start reads the file as the boot does.
    play.game->Dispose();
    FrameDriver::Step();
    EXPECT_EQ(play.gameManager->Game(), nullptr);
    EXPECT_EQ(play.StrokeNames(), std::vector<std::string>{});
    play.gameManager->SetCurrentProgress(std::nullopt);
    bool read = false;
    play.appData->LoadCurrentProgress([&](std::optional<LevelProgress> p) {
        play.gameManager->SetCurrentProgress(std::move(p));
        read = true;
    });
    ASSERT_TRUE(lmtest::PumpFrames([&] { return read; }, 4000, 0.0005f));
    ASSERT_EQ(play.gameManager->CurrentProgress(), saved);

    Client::BrushesManager::SetCurrentBrushColorIndex(0);
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kLevel));
    ASSERT_TRUE(play.loaded->restored);
    EXPECT_EQ(play.loaded->interShowedCount, 4);
    EXPECT_EQ(play.loaded->time, 95.0f);
    EXPECT_EQ(play.game->InsertedWords().size(), 2u);
    EXPECT_EQ(play.StrokeNames(), (std::vector<std::string>{"Stroke_FRIEND", "Stroke_HAVE"}));
    EXPECT_TRUE(play.panel->EntryFor("FRIEND")->GetIsPassed());
    EXPECT_TRUE(play.panel->EntryFor("HAVE")->GetIsPassed());
    EXPECT_FALSE(play.panel->EntryFor("NICE")->GetIsPassed());
    EXPECT_EQ(play.panel->CountRightWords(), 2);
    EXPECT_EQ(play.game->CurrentAngle(), -180);
    EXPECT_EQ(play.game->RotateUsed(), 1);
    // Each replayed word in a player's brush moved the colour on, as a find does.
    EXPECT_EQ(Client::BrushesManager::CurrentBrushColorIndex(), 2);
    const auto event = play.LastEvent("game_continue");
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(TestPlay::Param(*event, "rotate_used"), "1");
    EXPECT_EQ(TestPlay::Param(*event, "level_id"), "12");
    EXPECT_EQ(play.Count("game_word_end"), 2u) << "replayed words are not reported again";
    // The level clock goes on from 95.
    FrameDriver::RunFor(2.0);
    EXPECT_EQ(TimerForGameAnalytics::Seconds(), 97);
    // The rest of the level plays on the turned board.
    play.DragWord("NICE");
    play.DragWord("DAY");
    EXPECT_TRUE(play.game->IsWin);
}

struct AcceptCase {
    std::string name;
    LevelProgress snapshot;
    bool tutorial = false;
    bool restored = false;
    Words found{};             // what the board shows afterwards
    float boardZ = 0;          // the board's world angle afterwards
};
void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

LevelProgress With(LevelProgress p, const std::function<void(LevelProgress&)>& change) {
    change(p);
    return p;
}

class PlaySnapshotAccept : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(PlaySnapshotAccept, OnlyASnapshotOfThisLevelIsRestored) {
    const AcceptCase& c = GetParam();
    TestPlay play;
    lmtest::LogCapture log;
    play.gameManager->SetCurrentProgress(c.snapshot);
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kLevel, c.tutorial ? "tutorial" : "12", false, c.tutorial));
    EXPECT_EQ(play.loaded->restored, c.restored);
    Words found;
    for (const auto& [word, param] : play.game->InsertedWords()) found.push_back(param);
    EXPECT_EQ(found, c.found);
    for (const auto& [word, question] : play.game->Questions()) {
        const bool isFound = std::any_of(c.found.begin(), c.found.end(), [&](const auto& f) { return f.Word == word; });
        EXPECT_EQ(play.panel->EntryFor(word)->GetIsPassed(), isFound) << word;
    }
    EXPECT_NEAR(WorldZ(play.cells), c.boardZ, 0.01f);
    EXPECT_NEAR(WorldZ(play.lines), c.boardZ, 0.01f);
    // Whatever the board's angle, every letter stands upright.
    for (int r = 0; r < 6; ++r)
        for (int col = 0; col < 6; ++col)
            EXPECT_NEAR(std::fmod(WorldZ(play.Cell(r, col)->RectTransform()) + 0.5f, 360.0f), 0.5f, 0.02f);
    EXPECT_EQ(play.game->HintUsed(), c.restored ? 1 : 0);
    EXPECT_EQ(play.Count(c.restored ? "game_continue" : "game_start"), c.tutorial ? 0u : 1u);
    // Nothing is written by a restore.
    EXPECT_EQ(File(play), std::nullopt);
    // A snapshot refused for its content says why; one of another level is no fault.
    const bool content = c.name == "UnknownWord" || c.name == "BrushNine" || c.name == "ColourTwelve";
    EXPECT_EQ(log.Contains("[SnapshotCheck] progress of level 12"), content);
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial6x6, PlaySnapshotAccept,
    ::testing::Values(
        AcceptCase{"ThisLevel", Snapshot({{"DAY", 2, 5}, {"NICE", 8, 3}}), false, true, {{"DAY", 2, 5}, {"NICE", 8, 3}}},
        AcceptCase{"OtherNumber", With(Snapshot({{"DAY", 2, 5}}), [](auto& p) { p.Number = kLevel + 1; })},
        AcceptCase{"SixBySeven", With(Snapshot({{"DAY", 2, 5}}), [](auto& p) { p.SizeY = 7; })},
        AcceptCase{"UnknownWord", Snapshot({{"DAY", 2, 5}, {"CAT", 0, 0}})},
        AcceptCase{"BrushNine", Snapshot({{"DAY", 9, 5}})},
        AcceptCase{"ColourTwelve", Snapshot({{"DAY", 2, 12}})},
        AcceptCase{"UpsideDown", Snapshot({{"HAVE", 1, 0}}, -180), false, true, {{"HAVE", 1, 0}}, 180},
        AcceptCase{"TwoTurnsUpright", Snapshot({{"HAVE", 1, 0}}, -360), false, true, {{"HAVE", 1, 0}}, 0},
        AcceptCase{"TheTutorialRestoresNothing", With(Snapshot({{"DAY", 2, 5}}), [](auto& p) { p.Number = kLevel; }),
                   true}),
    [](const auto& info) { return info.param.name; });

TEST(PlaySnapshot, ASnapshotWithEveryWordFoundWinsTheLevelOnOpening) {
    // Killed during the last word's bone flight: every word is in the snapshot.
    TestPlay play;
    AppData::SetClassicGamesEnded(kLevel);
    const int coins = play.wallet->GetCurrencyCount(Client::CurrencyType::Coin, false);
    LevelProgress all = Snapshot({{"HAVE", 0, 0}, {"NICE", 0, 1}, {"DAY", 0, 2}, {"FRIEND", 0, 3}});
    all.BoneOpened = true;
    play.gameManager->SetCurrentProgress(all);
    play.appData->SaveCurrentProgress(all);
    TestPlay::SettleFiles();
    std::vector<std::int32_t> completed;
    auto connection = play.game->OnLevelCompleted.Connect([&](std::int32_t reward) { completed.push_back(reward); });
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kLevel));
    EXPECT_TRUE(play.loaded->restored);
    EXPECT_TRUE(play.game->IsWin);
    EXPECT_EQ(AppData::ClassicGamesEnded(), kLevel + 1);
    EXPECT_EQ(AppData::LevelExpected(), 1);
    EXPECT_FALSE(play.gameManager->CurrentProgress().has_value());
    EXPECT_EQ(File(play), std::nullopt);
    const auto win = play.LastEvent("game_win");
    ASSERT_TRUE(win.has_value());
    EXPECT_EQ(TestPlay::Param(*win, "time"), "95");
    EXPECT_EQ(TestPlay::Param(*win, "lvl_with_bone"), "1");
    FrameDriver::RunFor(2.0);
    // Level 4 is no gift step: no coins.
    ASSERT_EQ(completed, std::vector<std::int32_t>{0});
    EXPECT_EQ(play.wallet->GetCurrencyCount(Client::CurrencyType::Coin, false), coins);
    EXPECT_EQ(play.Count("game_win"), 1u);
}

TEST(PlaySnapshot, ARestoredBoneStaysWhereItLayAndNoneIsAdded) {
    // The pet is active and hungry, so a fresh level would get a bone.
    TestPlay play;
    AppData::SetClassicGamesEnded(kPetLevel);
    ASSERT_TRUE(Client::PetManager::IsActive());
    ASSERT_TRUE(Client::PetManager::IsHungry());
    play.gameManager->SetCurrentProgress(With(Snapshot({{"DAY", 0, 0}}, 0, -1), [](auto& p) { p.Number = kPetLevel; }));
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kPetLevel));
    ASSERT_TRUE(play.loaded->restored);
    EXPECT_EQ(play.game->CellIdBone(), -1);
    for (int i = 0; i < 36; ++i) EXPECT_FALSE(play.game->Cell(i)->HaveBone()) << i;
    EXPECT_EQ(File(play), std::nullopt);

    play.game->Dispose();
    play.gameManager->SetCurrentProgress(With(Snapshot({{"DAY", 0, 0}}, 0, 33), [](auto& p) { p.Number = kPetLevel; }));
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kPetLevel));
    EXPECT_EQ(play.game->CellIdBone(), 33);
    EXPECT_TRUE(play.Cell(5, 3)->HaveBone());
    EXPECT_TRUE(play.game->IsStartWithBone());
}

}  // namespace
