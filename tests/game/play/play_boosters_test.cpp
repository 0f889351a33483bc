// The hint booster, the skip, the board turn and the win on the tutorial
// board played as a level, with a seeded random source: what each costs and
// reports, the looks and colours of the words it draws, the win's
// bookkeeping (reward, counters, one flush) run once, and the boosters
// refused during set-up and after the win.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "engine/core/Random.h"
#include "game/board/ColorMarkerLine.h"
#include "game/board/HintBoosterMerkarLine.h"
#include "game/board/WordItemView.h"
#include "game/economy/BrushesManager.h"
#include "game/play/TimerForGameAnalytics.h"

namespace {

using Client::AppData;
using Client::BrushesManager;
using Client::CurrencyType;
using lmtest::FrameDriver;
using lmtest::TestPlay;
using Strings = std::vector<std::string>;

// Used both as the index of the level started and as the count of finished levels before it, so a
// win is expected to move the counters from 3 to 4.
constexpr std::int32_t kLevel = 3;  // level 4 is no gift step and shows no idle hint

// Passing false reads the balance that changes as soon as coins are spent or earned. With true the
// same call gives the shown count, which the win test expects to lag behind.
int Coins(const TestPlay& play) { return play.wallet->GetCurrencyCount(CurrencyType::Coin, false); }

// The stroke kept on a found word.
engine::Object* Stroke(const TestPlay& play, const std::string& word) {
    return play.lines->GetObject().Find("Stroke_" + word);
}

// Each test starts on a fully set-up board with no word found. The members record what the game
// reports, so tests compare against the state at the start and not against fixed totals.
class Boosters : public ::testing::Test {
protected:
    // The seed and the counters come before Start, so the level begins from known values. A failed
    // ASSERT here makes gtest skip the test body, so no test runs on a board that did not load.
    void SetUp() override {
        engine::Random::Seed(20240611);
        AppData::SetClassicGamesEnded(kLevel);
        AppData::SetLevelExpected(kLevel);
        ASSERT_TRUE(play.Start(TestPlay::Tutorial(), kLevel));
        completedConnection = play.game->OnLevelCompleted.Connect([this](std::int32_t r) { completed.push_back(r); });
        // Read after Start, so the differences checked later come from the boosters alone.
        coins = Coins(play);
    }
    // Plays the board by finger up to a chosen point. An empty list drags every word and so wins
    // the level.
    void FindAllBut(const Strings& left) {
        for (const auto& [word, question] : play.game->Questions())
            if (std::find(left.begin(), left.end(), word) == left.end()) play.DragWord(word);
    }
    TestPlay play;
    std::vector<std::int32_t> completed;
    // Declared after the vector its callback writes to, so it is destroyed before that vector.
    engine::Connection completedConnection;
    int coins = 0;
};

TEST_F(Boosters, AHintDrawsOneRandomUnfoundWordInTheBoostersLookAndSpendsItsCost) {
    BrushesManager::SetCurrentBrushColorIndex(4);
    play.DragWord("HAVE");
    // A find by finger moves the colour on by one, here from 4 to 5. The hint below must leave it
    // at 5.
    ASSERT_EQ(BrushesManager::CurrentBrushColorIndex(), 5);
    // The result is dropped on purpose: this clears the sounds of the drag, so the later check
    // sees only those of the hint.
    play.TakeSounds();
    play.game->HintBooster(10);
    EXPECT_EQ(Coins(play), coins - 10);
    EXPECT_EQ(play.game->HintUsed(), 1);
    ASSERT_EQ(play.game->InsertedWords().size(), 2u);
    const auto& [word, record] = play.game->InsertedWords().back();
    EXPECT_NE(word, "HAVE");
    // 8 is the booster's own look. Words drawn in the player's brush are recorded with 0, as the
    // skip test shows.
    EXPECT_EQ(record.BrushIndex, 8);
    EXPECT_EQ(record.ColorIndex, 5);
    EXPECT_EQ(BrushesManager::CurrentBrushColorIndex(), 5) << "the booster's look keeps the player's colour";
    ASSERT_NE(Stroke(play, word), nullptr);
    EXPECT_NE(Stroke(play, word)->GetComponent<Quillon::HintBoosterMerkarLine>(), nullptr);
    // Sounds and the found animation as for a finger; the next drag is the player's brush again.
    const auto sounds = play.TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), std::make_pair(std::string("SelectWordRight"), 0.3f)),
              sounds.end());
    // The booster's look lasts for its one stroke; the prefab for the next line is back to the
    // player's brush.
    EXPECT_EQ(play.game->LinePrefab(), "Markers/Brush_0");
    const auto spend = play.LastEvent("ss_value_spend");
    ASSERT_TRUE(spend.has_value());
    EXPECT_NE(TestPlay::Param(*spend, "sink").find("\"ProductId\":\"hint_lamp\""), std::string::npos);
    EXPECT_NE(TestPlay::Param(*spend, "sink").find("\"Amount\":10"), std::string::npos);
    const auto hint = play.LastEvent("game_hint_spend");
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(TestPlay::Param(*hint, "hint_type"), "hint_lamp");
    EXPECT_EQ(TestPlay::Param(*hint, "word"), word);
    EXPECT_EQ(play.LastEvent("game_word_end").has_value(), true);
    EXPECT_EQ(TestPlay::Param(*play.LastEvent("game_word_end"), "word"), word);

    // Seeded picks cover the other unfound words too.
    Strings picked{word};
    // Three words were left after HAVE and one is already picked, so this runs twice. The win is
    // the only exit: a hint that drew nothing would keep it looping.
    while (!play.game->IsWin) {
        play.game->HintBooster(10);
        picked.push_back(play.game->InsertedWords().back().first);
    }
    // Sorting makes the check independent of the order the seed gives, while a word picked twice
    // would still show up as a duplicate.
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, (Strings{"DAY", "FRIEND", "NICE"}));
}

TEST_F(Boosters, AHintOnTheLastWordWinsAndOnceWonAHintTakesNothing) {
    FindAllBut({"NICE"});
    const int colour = BrushesManager::CurrentBrushColorIndex();
    play.game->HintBooster(10);
    EXPECT_TRUE(play.game->IsWin);
    EXPECT_EQ(play.game->InsertedWords().back().second.BrushIndex, 8);
    EXPECT_EQ(BrushesManager::CurrentBrushColorIndex(), colour);
    // The level is counted within the hint call itself; only the completion signal below comes
    // later.
    EXPECT_EQ(AppData::ClassicGamesEnded(), kLevel + 1);
    // After the win a hint spends nothing and draws nothing.
    play.game->HintBooster(10);
    EXPECT_EQ(Coins(play), coins - 10);
    EXPECT_EQ(play.game->HintUsed(), 1);
    // The signal is due between 1.7 and 1.85 s after the win. It carries the reward, 0 on this
    // level.
    FrameDriver::RunFor(1.7);
    EXPECT_TRUE(completed.empty());
    FrameDriver::RunFor(0.15);
    EXPECT_EQ(completed, std::vector<std::int32_t>{0});
    const auto win = play.LastEvent("game_win");
    ASSERT_TRUE(win.has_value());
    // The hint that wins the level is itself included, so it is counted before the win is
    // reported.
    EXPECT_EQ(TestPlay::Param(*win, "hint_lamp_used"), "1");
    EXPECT_EQ(TestPlay::Param(*win, "hint_skip_used"), "0");
}

TEST_F(Boosters, ASkipDrawsTheWordsLeftApartInSuccessiveColoursThenCompletesOnce) {
    play.DragWord("HAVE");
    // Set after the drag, since finding HAVE would have moved the colour on. The three words left
    // then take 6, 7 and 8.
    BrushesManager::SetCurrentBrushColorIndex(6);
    const std::size_t winsBefore = play.Count("game_win");
    play.game->HintSkip(70);
    EXPECT_TRUE(play.game->IsEndBySkip());
    EXPECT_EQ(Coins(play), coins) << "the screen pays the skip";
    // The bookkeeping runs first: the level counts as won before the words are drawn.
    EXPECT_EQ(play.Count("game_win"), winsBefore + 1);
    EXPECT_EQ(TestPlay::Param(*play.LastEvent("game_win"), "hint_skip_used"), "1");
    EXPECT_EQ(AppData::ClassicGamesEnded(), kLevel + 1);
    EXPECT_EQ(AppData::LevelExpected(), kLevel + 1);
    EXPECT_EQ(TestPlay::Param(*play.LastEvent("game_hint_spend"), "hint_type"), "hint_skip");
    // A skip is not tied to a single word, so the event carries an empty one.
    EXPECT_EQ(TestPlay::Param(*play.LastEvent("game_hint_spend"), "word"), "");

    // One word at once, then one each 0.3 s, in level order.
    auto found = [&] {
        Strings out;
        for (const auto& [word, record] : play.game->InsertedWords()) out.push_back(word);
        return out;
    };
    EXPECT_EQ(found(), (Strings{"HAVE", "NICE"}));
    // Stops just short of the 0.3 s step; the next 0.04 s cross it, and 0.3 s more bring the last
    // word at about 0.6 s.
    FrameDriver::RunFor(0.28);
    EXPECT_EQ(found().size(), 2u);
    FrameDriver::RunFor(0.04);
    EXPECT_EQ(found(), (Strings{"HAVE", "NICE", "DAY"}));
    // The win is already reported and counted, yet this flag stays false until the last word is on
    // the board.
    EXPECT_FALSE(play.game->IsWin);
    FrameDriver::RunFor(0.3);
    EXPECT_EQ(found(), (Strings{"HAVE", "NICE", "DAY", "FRIEND"}));
    EXPECT_TRUE(play.game->IsWin);
    for (const auto& [word, colour] : std::vector<std::pair<std::string, int>>{{"NICE", 6}, {"DAY", 7}, {"FRIEND", 8}}) {
        const auto it = std::find_if(play.game->InsertedWords().begin(), play.game->InsertedWords().end(),
                                     [&](const auto& e) { return e.first == word; });
        EXPECT_EQ(it->second.ColorIndex, colour) << word;
        EXPECT_EQ(it->second.BrushIndex, 0) << word;
        EXPECT_EQ(Stroke(play, word)->GetComponent<Quillon::ColorMarkerLine>()->GetColorIndex(), colour) << word;
    }
    // Each word drawn by the skip is reported as a find; a second skip is refused.
    EXPECT_EQ(play.Count("game_word_end"), 4u);
    play.game->HintSkip(70);
    // The wait runs from the last word, not from the skip. About 0.62 s have passed already, so a
    // delay counted from the skip would have ended within these 1.75 s.
    FrameDriver::RunFor(1.75);
    EXPECT_TRUE(completed.empty());
    FrameDriver::RunFor(0.1);
    EXPECT_EQ(completed, std::vector<std::int32_t>{0});
    FrameDriver::RunFor(3.0);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(play.Count("game_win"), winsBefore + 1);
    EXPECT_EQ(AppData::ClassicGamesEnded(), kLevel + 1);
}

TEST_F(Boosters, ASkipJustAfterTheWinDoesNotCountTheLevelAgain) {
    FindAllBut({});
    ASSERT_TRUE(play.game->IsWin);
    // Lands between the win and its completion signal, when the board is still up and a skip could
    // be tapped.
    FrameDriver::RunFor(0.5);
    play.game->HintSkip(70);
    EXPECT_FALSE(play.game->IsEndBySkip());
    FrameDriver::RunFor(3.0);
    EXPECT_EQ(AppData::ClassicGamesEnded(), kLevel + 1);
    EXPECT_EQ(AppData::LevelExpected(), kLevel + 1);
    EXPECT_EQ(play.Count("game_win"), 1u);
    EXPECT_EQ(play.Count("game_hint_spend"), 0u);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(Boosters, TwoTurnTapsWithinTheTurnTurnTheBoardOnce) {
    const auto z = [](const engine::RectTransform* r) { return r->localEulerAngles().z; };
    play.game->RotateField();
    EXPECT_TRUE(play.game->IsRotatingField());
    FrameDriver::RunFor(0.5);
    play.game->RotateField();  // within the 0.85 s of the first turn
    // The target angle is set when the turn starts, so it reads -180 although the board is still
    // moving. A second accepted tap would have made it -360.
    EXPECT_EQ(play.game->CurrentAngle(), -180);
    EXPECT_EQ(play.game->RotateUsed(), 1);
    // Brings the total to 0.9 s, just past the end of the turn.
    FrameDriver::RunFor(0.4);
    EXPECT_FALSE(play.game->IsRotatingField());
    EXPECT_NEAR(z(play.cells), -180.0f, 0.01f);
    // Lines turn together with the cells, otherwise the strokes would leave their words.
    EXPECT_NEAR(z(play.lines), -180.0f, 0.01f);
    // Each letter is turned the other way to stay readable: -180 for the board plus 180 for the
    // cell gives 0.
    EXPECT_NEAR(z(play.Cell(2, 2)->RectTransform()), 180.0f, 0.01f);
    EXPECT_NEAR(play.cells->localScale().x, 1.0f, 0.001f);
    // A second turn runs 180 degrees more, back to the upright board.
    play.game->RotateField();
    FrameDriver::RunFor(0.25);
    EXPECT_NEAR(play.cells->localScale().x, 0.75f, 0.01f) << "shrunk for the turn";
    FrameDriver::RunFor(0.7);
    // Angles add up and are not wrapped to 0, in the saved progress as well.
    EXPECT_EQ(play.game->CurrentAngle(), -360);
    EXPECT_NEAR(z(play.cells), -360.0f, 0.01f);
    EXPECT_EQ(play.game->RotateUsed(), 2);
    EXPECT_EQ(play.gameManager->CurrentProgress()->CurrentAngle, -360);
    // Words are found on the turned board as on the upright one.
    play.DragWord("DAY");
    EXPECT_TRUE(play.panel->EntryFor("DAY")->GetIsPassed());
    // No turn while a stroke is being drawn.
    engine::PointerInput::Down(play.CellScreen(0, 0));
    // The frame lets the game take in the press, so a stroke is under way when the turn is asked
    // for.
    FrameDriver::Step();
    play.game->RotateField();
    EXPECT_FALSE(play.game->IsRotatingField());
    engine::PointerInput::Up(play.CellScreen(0, 0));
    FrameDriver::Step();
    EXPECT_EQ(play.game->RotateUsed(), 2);
}

// Does without the fixture, whose SetUp waits for the level to load. Begin only starts the
// loading, which leaves a gap to press the boosters in.
TEST(BoostersSetUp, NothingRunsUntilSetUpHasCompleted) {
    TestPlay play;
    AppData::SetClassicGamesEnded(kLevel);
    const int coins = Coins(play);
    play.Begin(TestPlay::Tutorial(), kLevel);
    FrameDriver::Step();
    play.game->HintBooster(10);
    play.game->HintSkip(70);
    play.game->RotateField();
    EXPECT_EQ(Coins(play), coins);
    EXPECT_EQ(play.game->HintUsed(), 0);
    EXPECT_EQ(play.game->RotateUsed(), 0);
    EXPECT_FALSE(play.game->IsEndBySkip());
    EXPECT_FALSE(play.game->IsRotatingField());
    EXPECT_EQ(play.Count("game_hint_spend"), 0u);
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return play.loaded.has_value(); }, 10));
    // The extra second shows that the refused calls were not kept back and run once the level had
    // loaded.
    FrameDriver::RunFor(1.0);
    EXPECT_TRUE(play.game->InsertedWords().empty());
    EXPECT_FALSE(play.game->IsWin);
    EXPECT_EQ(AppData::ClassicGamesEnded(), kLevel);
}

struct WinCase {
    std::string name;
    // Serves as the finished count and as the level's index. In the cases below 2 and 9 pay a
    // gift, 3 does not.
    std::int32_t completedBefore;
    // A looped level adds to the finished count but leaves the expected level as it was.
    bool looped;
    bool reward;  // a gift step: coins from the remote range
};
// Found by gtest through the argument's type, so a failure names the case instead of dumping its
// bytes.
void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

class BoostersWin : public ::testing::TestWithParam<WinCase> {};

TEST_P(BoostersWin, TheWinCountsTheLevelPaysAtGiftStepsAndFlushesOnce) {
    const WinCase& c = GetParam();
    // Declared before play, so the folder outlives the game that uses the store in it.
    lmtest::TempDir dir;
    engine::PlayerPrefs::Open(dir / "prefs.db");
    TestPlay play;
    AppData::SetClassicGamesEnded(c.completedBefore);
    // Kept far from the finished counts, so a mix-up of the two counters cannot pass: 40 becomes
    // 41, or stays 40 when looped.
    AppData::SetLevelExpected(40);
    // Puts the starting values on disk, so the new ones found there later must have been written
    // after this point.
    engine::PlayerPrefs::Save();
    // A damaged cached copy of the next level: the prefetch at Init reads and removes it.
    const std::string next = play.appData->CachedLevelPath(c.completedBefore + 1);
    lmtest::WriteFile(next, "not a level");
    const int coins = Coins(play);
    const int visible = play.wallet->GetCurrencyCount(CurrencyType::Coin, true);
    std::vector<std::int32_t> completed;
    ASSERT_TRUE(play.Start(TestPlay::Tutorial(), c.completedBefore, "12", c.looped));
    auto connection = play.game->OnLevelCompleted.Connect([&](std::int32_t r) { completed.push_back(r); });
    TestPlay::SettleFiles();
    EXPECT_FALSE(std::filesystem::exists(next));
    FrameDriver::RunFor(2.0);
    for (const auto& [word, question] : play.game->Questions()) play.DragWord(word);
    ASSERT_TRUE(play.game->IsWin);
    EXPECT_EQ(AppData::ClassicGamesEnded(), c.completedBefore + 1);
    EXPECT_EQ(AppData::LevelExpected(), c.looped ? 40 : 41);
    // Everything the bookkeeping wrote is in the store's file.
    {
        // A second store reads the file itself, not the values held in memory. It is opened before
        // any frame runs after the win, so the flush has to belong to the bookkeeping.
        engine::PrefsStore onDisk(dir / "prefs.db");
        EXPECT_EQ(onDisk.GetInt(AppData::Keys::ClassicGamesEnded), c.completedBefore + 1);
        EXPECT_EQ(onDisk.GetInt(AppData::Keys::LevelExpected), c.looped ? 40 : 41);
    }
    FrameDriver::RunFor(2.0);
    ASSERT_EQ(completed.size(), 1u);
    const int reward = completed[0];
    EXPECT_EQ(play.game->CoinsReward(), reward);
    if (c.reward) {
        EXPECT_GE(reward, 10);
        EXPECT_LE(reward, 20);
        const auto get = play.LastEvent("ss_value_get");
        ASSERT_TRUE(get.has_value());
        EXPECT_NE(TestPlay::Param(*get, "source").find("\"ProductId\":\"level_completed\""), std::string::npos);
        EXPECT_NE(TestPlay::Param(*get, "source").find("\"Amount\":" + std::to_string(reward)), std::string::npos);
    } else {
        EXPECT_EQ(reward, 0);
        EXPECT_EQ(play.Count("ss_value_get"), 0u);
    }
    // The reward is in the real balance at once, while the shown count checked next has not moved.
    EXPECT_EQ(Coins(play), coins + reward);
    EXPECT_EQ(play.wallet->GetCurrencyCount(CurrencyType::Coin, true), visible) << "the shown coins wait for the screen";
    const auto win = play.LastEvent("game_win");
    ASSERT_TRUE(win.has_value());
    EXPECT_EQ(TestPlay::Param(*win, "present"), c.reward ? "1" : "0");
    EXPECT_EQ(TestPlay::Param(*win, "level_id"), "12");
    // Two seconds have passed since the event was sent, so the values match only if the clock
    // stood still.
    EXPECT_EQ(TestPlay::Param(*win, "time"), std::to_string(Client::TimerForGameAnalytics::Seconds()));
    // The level clock stopped at the bookkeeping.
    const int seconds = Client::TimerForGameAnalytics::Seconds();
    FrameDriver::RunFor(3.0);
    EXPECT_EQ(Client::TimerForGameAnalytics::Seconds(), seconds);
}

// Gift steps and looping are crossed, so neither the reward nor the expected level can depend on
// the wrong one. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(Levels, BoostersWin,
                         ::testing::Values(WinCase{"UnloopedNoGift", 3, false, false},
                                           WinCase{"LoopedNoGift", 3, true, false},
                                           WinCase{"UnloopedGiftStep", 2, false, true},
                                           WinCase{"LoopedGiftStep", 9, true, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
