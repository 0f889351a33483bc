// Every shipped level played headless to its win: each word dragged from its
// first cell to its last through the engine's pointer events, each found at
// the first try, and the level completed and counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "game/board/WordItemView.h"

namespace {

using Client::AppData;
using lmtest::FrameDriver;
using lmtest::TestPlay;

// Runs one parameterized test per level index, each with its own TestPlay. A run starts the level,
// records the word checks and completions the game signals, drags the words in turn, then lets
// frames pass before it reads the completion and the counters.
constexpr int kShippedLevels = 60;

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, IsWonByDraggingEachWordFromItsFirstCellToItsLast) {
    const int n = GetParam();
    TestPlay play(lmtest::FakeRemoteConfigService::Values{{"pet_active_after_level", "0"}});
    // Both counters start at n, so a single counted win must leave each at n + 1: level 7 ends at
    // 8, and a win counted twice would show 9.
    AppData::SetClassicGamesEnded(n);
    AppData::SetLevelExpected(n);
    const auto level = TestPlay::Shipped(n);
    ASSERT_FALSE(level.words.empty());
    ASSERT_TRUE(play.Start(level, n, std::to_string(n)));
    ASSERT_FALSE(play.loaded->restored);
    std::vector<std::pair<bool, std::string>> checks;
    auto connection = play.game->OnSomeWordChecked.Connect(
        [&](bool found, std::string run) { checks.emplace_back(found, std::move(run)); });
    std::vector<std::int32_t> completed;
    auto completion = play.game->OnLevelCompleted.Connect([&](std::int32_t r) { completed.push_back(r); });

    const auto words = play.game->Questions();
    for (const auto& [word, question] : words) {
        play.DragWord(word);
        // Stops the test here if no check was signalled, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(checks.empty()) << word;
        // The run is spelled in drag order, so a drag from last cell to first would give the word
        // reversed and not match.
        EXPECT_EQ(checks.back(), std::make_pair(true, word)) << "level " << n;
        EXPECT_TRUE(play.panel->EntryFor(word)->GetIsPassed()) << word;
    }
    // One check per word: an extra release or a repeated check would make the sizes differ.
    EXPECT_EQ(checks.size(), words.size());
    EXPECT_TRUE(play.game->IsWin);
    EXPECT_EQ(play.StrokeNames().size(), words.size());
    FrameDriver::RunFor(2.0);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(AppData::ClassicGamesEnded(), n + 1);
    EXPECT_EQ(AppData::LevelExpected(), n + 1);
    EXPECT_FALSE(play.gameManager->CurrentProgress().has_value());
}

// Range leaves out its end, so the cases are Level0 to Level59.
INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, ::testing::Range(0, kShippedLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
