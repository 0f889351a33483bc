// The program run headless by scripts over the game screen scene, outside
// the consent region, on one data folder per test: the first shipped level
// won by drags, the next start on the second level, a level left through
// home coming back as it was, and the skip against the wallet.

#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"

namespace {

// The remote values are handed on to the configuration, and the default empty object overrides
// nothing. The last test uses this to lower the cost of a skip.
std::string Options(const lmtest::TempDir& dir, nlohmann::json remote = nlohmann::json::object()) {
    return "--scene GameScreen " + lmtest::ConfigOptions(dir, {.consentRegion = false, .remote = std::move(remote)});
}

// The level on screen, with a new player's booster tutorial tapped away.
const std::string kFirstLevel =
    "wait-until //UIGameScreen/Board/Cells/Cell_5_5 active 300\n"
    "wait-until //UIGameScreen/BoosterTutorial active 120\n"
    "tap //UIGameScreen/Board\n"
    "wait-until //UIGameScreen/BoosterTutorial inactive 60\n";

// Two runs share one data folder, so the second can only know about the win from what the first
// one stored. Continue is waited for but never tapped, so the progress has to be kept without it.
TEST(GameScreenScene, TheFirstLevelIsWonByDragsAndTheNextStartOpensTheSecond) {
    lmtest::TempDir dir;
    // Cells are named row first, then column. PENCIL runs along row 5 from column 5 to 0, and SOAP
    // runs along column 5 from row 2 to 5, so both use the P in Cell_5_5: a cell already struck
    // through must still accept a second word. GOLD is a diagonal and TIGER runs left to right, so
    // the four drags cover different directions.
    const std::string win = kFirstLevel +
                            "expect-text //Cells/Cell_5_5/Letter P\n"
                            "drag //Cells/Cell_5_5 //Cells/Cell_5_0\n"  // PENCIL, right to left
                            "expect-active //Lines/Stroke_PENCIL\n"
                            "drag //Cells/Cell_2_5 //Cells/Cell_5_5\n"  // SOAP
                            "drag //Cells/Cell_4_4 //Cells/Cell_1_1\n"  // GOLD
                            "drag //Cells/Cell_0_1 //Cells/Cell_0_5\n"  // TIGER
                            "expect-active //Lines/Stroke_TIGER\n"
                            "wait-until //UIGameScreen inactive 300\n"
                            "wait-until //EndLevelWindow/ContinueGroup/Continue clickable 600\n";
    auto r = lmtest::RunHeadlessScript(dir, win, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;

    // The letter in the corner tells which level has opened, as a board alone would not.
    const std::string next =
        "wait-until //UIGameScreen/Board/Cells/Cell_0_0 active 300\n"
        "expect-text //Cells/Cell_0_0/Letter T\n";
    r = lmtest::RunHeadlessScript(dir, next, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
}

TEST(GameScreenScene, ALevelLeftThroughHomeReopensAsItWas) {
    lmtest::TempDir dir;
    // Only GOLD is found, so the board is left partly solved. Waiting for the main menu as well as
    // for the screen to go makes sure the way home has finished before the run ends.
    const std::string leave = kFirstLevel +
                              "drag //Cells/Cell_4_4 //Cells/Cell_1_1\n"
                              "expect-active //Lines/Stroke_GOLD\n"
                              "tap //UIGameScreen/TopBar/Home\n"
                              "wait-until //UIGameScreen inactive 120\n"
                              "wait-until //MainMenuWindow active 120\n";
    auto r = lmtest::RunHeadlessScript(dir, leave, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;

    // Both halves are needed: the GOLD stroke shows that the progress came back, and the absent
    // PENCIL stroke shows that the level is neither solved nor filled in. The P confirms that it
    // is the same board.
    const std::string back =
        "wait-until //UIGameScreen/Board/Cells/Cell_5_5 active 300\n"
        "wait-until //Lines/Stroke_GOLD active 30\n"
        "expect-text //Cells/Cell_5_5/Letter P\n"
        "expect-inactive //Lines/Stroke_PENCIL\n";
    r = lmtest::RunHeadlessScript(dir, back, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
}

TEST(GameScreenScene, ANewPlayersSkipNeedsMoreCoins) {
    lmtest::TempDir dir;
    // The default cost is more than the 50 coins of a new player. The tap must lead straight to
    // the out-of-coins window, with no confirmation asked and the balance untouched.
    const std::string skip = kFirstLevel +
                             "expect-text //UIGameScreen/TopBar/CoinsPanel/Row/Count 50\n"
                             "tap //UIGameScreen/Boosters/Skip\n"
                             "wait-until //NotEnoughCoinsWindow/Panel/Close active 60\n"
                             "expect-inactive //ConfirmSkipLevelWindow\n"
                             "expect-text //UIGameScreen/TopBar/CoinsPanel/Row/Count 50\n";
    auto r = lmtest::RunHeadlessScript(dir, skip, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
}

TEST(GameScreenScene, ACheaperSkipIsRefusedForNothingAndConfirmedToWin) {
    lmtest::TempDir dir;
    // The skip is opened twice in one run. "No" must leave the 50 coins alone and the level
    // playable, and the second time 50 - 20 = 30 is expected right after the tap, before the words
    // are drawn. The PENCIL stroke, which no drag made, shows that the skip solves the board, and
    // the end window shows that it counts as a win.
    const std::string skip = kFirstLevel +
                             "expect-text //UIGameScreen/Boosters/Skip/SkipCost/Value 20\n"
                             "tap //UIGameScreen/Boosters/Skip\n"
                             "wait-until //ConfirmSkipLevelWindow/Panel/No active 60\n"
                             "seconds 0.5\n"
                             "expect-text //ConfirmSkipLevelWindow/Panel/Badge/Cost 20\n"
                             "tap //ConfirmSkipLevelWindow/Panel/No\n"
                             "wait-until //ConfirmSkipLevelWindow inactive 120\n"
                             "expect-text //UIGameScreen/TopBar/CoinsPanel/Row/Count 50\n"
                             "tap //UIGameScreen/Boosters/Skip\n"
                             "wait-until //ConfirmSkipLevelWindow/Panel/Skip active 60\n"
                             "seconds 0.5\n"
                             "tap //ConfirmSkipLevelWindow/Panel/Skip\n"
                             "expect-text //UIGameScreen/TopBar/CoinsPanel/Row/Count 30\n"
                             "wait-until //Lines/Stroke_PENCIL active 300\n"
                             "wait-until //UIGameScreen inactive 600\n"
                             "wait-until //EndLevelWindow/ContinueGroup/Continue clickable 600\n";
    // The nested braces form a key and value pair, from which the JSON library builds the object
    // {"skip_cost": 20}.
    auto r = lmtest::RunHeadlessScript(dir, skip, Options(dir, {{"skip_cost", 20}}));
    ASSERT_EQ(r.code, 0) << r.err;
}

}  // namespace
