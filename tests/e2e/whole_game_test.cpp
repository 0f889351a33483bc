// The whole game run headless as a player starts it (no --scene), in the
// consent region with the game's interstitials off: a first run through the
// tutorial and the consent form into level 0, a level played whole from a
// warm data folder into the next, and a level left halfway and resumed.
// The drags come from levelscript; the runs leave their screenshots in the
// build folder's e2e-shots/, each checked at a few pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/level/LevelProgress.h"
#include "support/GameRun.h"
#include "tools/RunCommand.h"

namespace {

using lmtest::GameConfig;
using lmtest::ShellQuote;
using Json = nlohmann::json;

const std::string kHome = "//MainMenuWindow/TabBar/Pages/Home/";
const std::string kCells = "//UIGameScreen/Board/Cells/";
const std::string kLines = "//UIGameScreen/Board/Lines/";
// Relative to the test's folder. The snapshot is there while a level is in play and gone once it
// is won; the resume test checks both.
const std::string kProgress = "d/LocalContainer/Saves/p/p.dat";

// The warm folder and the runs on it get the same options, so a run finds the folder as its own
// settings left it.
GameConfig Config() { return {.interstitials = false}; }

// The path is not quoted here; Drags quotes it before it goes into a command line.
std::string Level(int n) {
    return lmtest::SourceDir() + "/assets/StreamingAssets/levels/s/l_" + std::to_string(n) + ".dat";
}

// The name given here is the one ExpectPixels takes to find the picture again. The closing newline
// lets the step stand between other script lines.
std::string Shot(const std::string& name) { return "screenshot " + lmtest::ShotPath(name) + "\n"; }

// The menu up (then atMenu), play tapped, the level's board taking drags (a
// new player's booster tutorial tapped away first when it shows).
std::string PlayFromTheMenu(const std::string& caption, bool boosterTutorial, const std::string& atMenu = {}) {
    // The menu counts levels from one, so level 0 reads LEVEL 1. The caption tells a fresh level
    // (Play) from a saved one (Continue). The steps in atMenu run after these checks and before
    // the tap on Play, while the menu is still up.
    std::string s = lmtest::BootedScript() + "wait-until " + kHome + "Play clickable 300\n" + "expect-text " + kHome +
                    "Play/Caption " + caption + "\n" + "expect-text " + kHome + "Play/Description LEVEL 1\n" +
                    atMenu + "tap " + kHome + "Play\n" + "wait-until " + kCells + "Cell_5_5 active 300\n";
    // Waited for only when the caller expects it: on a resumed level the wait would run out and
    // fail the script.
    if (boosterTutorial)
        s += "wait-until //UIGameScreen/BoosterTutorial active 120\n"
             "tap //UIGameScreen/Board\n"
             "wait-until //UIGameScreen/BoosterTutorial inactive 60\n";
    // An active cell may not take drags yet, so the script goes on only when the cell is
    // clickable.
    return s + "wait-until " + kCells + "Cell_5_5 clickable 60\n";
}

// The level's drags, the first `first` words and the rest.
std::pair<std::string, std::string> Drags(const std::string& level, int first) {
    // The tool is run twice, once cut after the first words and once whole, and the rest is what
    // follows the shorter text. This holds only if the shorter text is an exact beginning of the
    // whole, which the check below makes sure of.
    const std::string head = lmtest::LevelScript(ShellQuote(level) + " --words " + std::to_string(first));
    const std::string all = lmtest::LevelScript(ShellQuote(level));
    EXPECT_EQ(all.rfind(head, 0), 0u) << "the first words come first";
    return {head, all.substr(head.size())};
}

// The onboarding events of the runs so far, in order.
std::vector<std::string> Onboarding(const lmtest::TempDir& dir) {
    std::vector<std::string> names;
    for (const Json& r : lmtest::LogLines(dir, "firebase.jsonl")) {
        const std::string name = r.value("name", "");
        // Finding the prefix at position 0 means the name starts with it. Other log records and
        // other events are left out, so the result can be compared whole.
        if (r.value("op", "") == "event" && name.rfind("onboarding_tutorial", 0) == 0) names.push_back(name);
    }
    return names;
}

// The found look of each word in the words panel, from a dump: true when its
// strike line is drawn across it.
std::map<std::string, bool> StruckWords(const std::string& dumpFile) {
    std::map<std::string, bool> out;
    const Json dump = Json::parse(lmtest::ReadFile(dumpFile), nullptr, false);
    // A std::function rather than auto, because the lambda has to call itself for the children.
    std::function<void(const Json&)> walk = [&](const Json& o) {
        // Inactive views are passed over, so a hidden item cannot overwrite the entry of a shown
        // word.
        if (o.value("name", "") == "WordItemView" && o.value("active", false)) {
            std::string word;
            double width = 0;
            for (const Json& c : o.value("children", Json::array())) {
                if (c.value("name", "") == "Text") word = c.value("text", "");
                if (c.value("name", "") == "LineContainer")
                    for (const Json& line : c.value("children", Json::array()))
                        width = line.value("rect", Json::array({0, 0, 0, 0}))[2].get<double>();
            }
            // The strike line has no width until the word is found: a width of 0, or no line at
            // all, gives false, and a line drawn over the word gives true. The entry is made
            // either way, so an unfound word is in the map too.
            out[word] = width > 1.0;
        }
        for (const Json& c : o.value("children", Json::array())) walk(c);
    };
    for (const Json& scene : dump.value("scenes", Json::array()))
        for (const Json& root : scene.value("objects", Json::array())) walk(root);
    return out;
}

// The form is checked to be absent three times: at the start, after the last word and when the end
// window opens. Only then does the script wait for it. The pause of 1.1 s between the drags
// outlasts the second in which the tutorial board is locked after a word.
TEST(WholeGame, AFirstRunPlaysTheTutorialAndAsksForConsentOnlyAtItsEndThenOpensLevelZero) {
    lmtest::TempDir dir;
    const std::string script =
        lmtest::BootedScript() +
        "wait-until //UITutorialScreen/Board/Cells/Cell_0_0 clickable 300\n"
        "expect-inactive //MainMenuWindow\n"
        "expect-inactive ConsentForm\n" +
        Shot("tutorial") + lmtest::LevelScript("--tutorial --pause 1.1") +
        "expect-inactive ConsentForm\n"
        "wait-until //EndLevelWindowTutor active 300\n"
        "expect-inactive ConsentForm\n"
        "wait-until ConsentForm/Panel/AcceptAll clickable 120\n" +
        Shot("consent_form") +
        "tap ConsentForm/Panel/AcceptAll\n"
        "wait-until ConsentForm inactive 60\n"
        "wait-until //EndLevelWindowTutor/ContinueGroup/Continue clickable 300\n"
        "seconds 0.5\n" +
        Shot("tutorial_end") +
        "tap //EndLevelWindowTutor/ContinueGroup/Continue\n"
        "wait-until " + kCells + "Cell_5_5 active 600\n"
        "expect-text " + kCells + "Cell_5_5/Letter P\n"
        "wait-until //EndLevelWindowTutor inactive 120\n";
    const auto r = lmtest::RunGame(dir, script, Config());
    ASSERT_EQ(r.code, 0) << r.err;

    // Comparing the whole list checks the order as well, and that no step is missing or logged
    // twice.
    EXPECT_EQ(Onboarding(dir), (std::vector<std::string>{
                                   "onboarding_tutorial_start", "onboarding_tutorial_step1_end",
                                   "onboarding_tutorial_step2_end", "onboarding_tutorial_step3_end",
                                   "onboarding_tutorial_step4_end", "onboarding_tutorial_end"}));
    int forms = 0;
    for (const Json& call : lmtest::LogLines(dir, "consent.jsonl")) forms += call.value("op", "") == "show" ? 1 : 0;
    EXPECT_EQ(forms, 1) << "one consent form";
    {
        // Opened after the run has ended, so it reads what the program left on disk. The key is
        // the standard one for a stored consent string.
        engine::PrefsStore prefs(dir / "d/prefs.db");
        EXPECT_FALSE(prefs.GetString("IABTCF_TCString").empty()) << "the answer is stored";
    }
    EXPECT_TRUE(lmtest::OpenedLinks(dir).empty());

    // Each row gives a description, the screenshot, a point, a colour and whether the point must
    // have that colour (true) or must not (false).
    lmtest::ExpectPixels({
        {"the skip button", "tutorial", 430, 40, {68, 132, 226}, true},
        {"the background, no white overlay", "tutorial", 20, 900, lmtest::kCream, true},
        {"the first dot, on", "tutorial", 224, 214, {242, 153, 74}, true},
        {"the form's dimmed surround", "consent_form", 10, 10, lmtest::kDimmed, true},
        {"the dimmed surround, lower right", "consent_form", 530, 500, lmtest::kDimmed, true},
        {"accept all", "consent_form", 270, 730, {35, 120, 231}, true},
        {"the form's panel", "consent_form", 270, 60, {255, 255, 255}, true},
        {"the background, no form or shadow left", "tutorial_end", 10, 10, lmtest::kCream, true},
        {"the continue button, green", "tutorial_end", 160, 681, {95, 192, 89}, true},
    });
}

TEST(WholeGame, AWarmStartPlaysLevelZeroFromTheMenuToTheLevelEndAndContinuesIntoLevelOne) {
    lmtest::TempDir dir;
    // A fatal failure inside a helper only leaves the helper; this macro stops the test as well,
    // so it does not go on with a half-made folder.
    ASSERT_NO_FATAL_FAILURE(lmtest::MakeWarmFolder(dir, Config()));
    // A level's start is logged under one of two names, so both are added up. The log already
    // holds the events of the run that warmed the folder, hence the counts taken before and the
    // differences after.
    const auto starts = [&dir] { return lmtest::CountEvents(dir, "game_start") + lmtest::CountEvents(dir, "game_continue"); };
    const int startsBefore = starts();
    const int winsBefore = lmtest::CountEvents(dir, "game_win");
    // The split leaves a place for a screenshot with exactly two strokes on the board.
    const auto [two, rest] = Drags(Level(0), 2);
    // Play tapped twice in a row: one start.
    const std::string script = PlayFromTheMenu("Play", true, "seconds 0.5\n" + Shot("menu") + "tap " + kHome + "Play\n") + two +
                               "seconds 0.5\n" + Shot("level_mid_play") + rest +
                               "wait-until //UIGameScreen inactive 300\n"
                               "wait-until //EndLevelWindow/ContinueGroup/Continue clickable 900\n"
                               "seconds 0.5\n" +
                               Shot("level_end") +
                               "expect-text //EndLevelWindow/Progress/Bar/Title 1/3 to the next gift\n"
                               "tap //EndLevelWindow/ContinueGroup/Continue\n"
                               "wait-until " + kCells + "Cell_0_0 active 300\n"
                               "expect-inactive " + kLines + "Stroke_PENCIL\n"
                               "expect-text " + kCells + "Cell_0_0/Letter T\n"
                               "expect-text " + kCells + "Cell_0_5/Letter D\n"
                               "seconds 1\n";
    const auto r = lmtest::RunGame(dir, script, Config());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lmtest::CountEvents(dir, "game_win") - winsBefore, 1);
    // A second start from the double tap would make this 3.
    EXPECT_EQ(starts() - startsBefore, 2) << "level 0 once (for two taps), then level 1";
    EXPECT_EQ(lmtest::CountEvents(dir, "onboarding_tutorial_end"), 1) << "the warm folder's one tutorial end";

    // The two rows with false are points on the strokes: if the cream background still shows
    // there, the stroke was not drawn.
    lmtest::ExpectPixels({
        {"the play button, green", "menu", 150, 575, {95, 192, 89}, true},
        {"the background, no white overlay", "menu", 100, 400, lmtest::kCream, true},
        {"the coins panel", "menu", 400, 60, {85, 80, 92}, true},
        {"PENCIL's stroke between L and I", "level_mid_play", 120, 505, lmtest::kCream, false},
        {"SOAP's stroke between O and A", "level_mid_play", 452, 395, lmtest::kCream, false},
        {"the background by the board", "level_mid_play", 10, 240, lmtest::kCream, true},
        {"the gift bar's first step", "level_end", 150, 315, {108, 203, 95}, true},
        {"the continue button, green", "level_end", 160, 650, {95, 192, 89}, true},
        {"the background, no white overlay", "level_end", 10, 10, lmtest::kCream, true},
    });
}

// The first run leaves a snapshot in the folder and the second resumes from it. The coins go from
// 50 to 40 with the hint and must still be 40 after the restart.
TEST(WholeGame, ALevelLeftAfterTwoWordsResumesWithItsStrokesCoinsAndClock) {
    lmtest::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(lmtest::MakeWarmFolder(dir, Config()));
    // The text for two words is cut again at its second "drag": the search starts at position 1 to
    // pass over the first one. That puts 3 s of play between the finds.
    const auto [two, rest] = Drags(Level(0), 2);
    // Two words 3 s apart, a hint (10 coins), then 10 s without a change before the quit.
    const std::string leave = PlayFromTheMenu("Play", true) + "seconds 3\n" + two.substr(0, two.find("drag", 1)) +
                              "seconds 3\n" + two.substr(two.find("drag", 1)) +
                              "tap //UIGameScreen/Boosters/Hint\n"
                              "expect-text //UIGameScreen/TopBar/CoinsPanel/Row/Count 40\n"
                              "seconds 10\n"
                              "quit\n";
    auto r = lmtest::RunGame(dir, leave, Config());
    ASSERT_EQ(r.code, 0) << r.err;
    const auto saved = lm::ProgressManager::LevelProgress::FromBytes(lmtest::ReadFile(dir / kProgress));
    // Fatal, as the checks below read through saved.
    ASSERT_TRUE(saved) << "no snapshot of the level in play";
    // At least two, because entries 0 and 1 are read next. They stand in the order the words were
    // found.
    ASSERT_GE(saved->InsertedWords.size(), 2u);
    EXPECT_EQ(saved->InsertedWords[0].Word, "PENCIL");
    EXPECT_EQ(saved->InsertedWords[1].Word, "SOAP");
    // The finds come after about 3 and 6 s and the hint right behind them, so the saved clock is
    // near 6. A clock saved at the quit would be near 16 and fail the upper bound.
    EXPECT_GE(saved->Time, 5) << "the clock ran through both finds";
    EXPECT_LT(saved->Time, 12) << "the clock is saved at the last change, not at the quit";

    const std::string dumpFile = dir / "resumed.json";
    // The dump is taken before any new drag, so it shows only what was restored. The remaining
    // drags come from the level file alone, which knows nothing of the hint, so they do not leave
    // out the word it found.
    const std::string resume = PlayFromTheMenu("Continue", false) + "expect-active " + kLines + "Stroke_PENCIL\n" +
                               "expect-active " + kLines + "Stroke_SOAP\n" +
                               "expect-text //UIGameScreen/TopBar/CoinsPanel/Row/Count 40\n" + "dump " + dumpFile +
                               "\n" + "seconds 4\n" + rest + "wait-until //UIGameScreen inactive 300\n" +
                               "wait-until //EndLevelWindow/ContinueGroup/Continue clickable 900\n";
    r = lmtest::RunGame(dir, resume, Config());
    ASSERT_EQ(r.code, 0) << r.err;

    const auto struck = StruckWords(dumpFile);
    // A word missing from the panel makes at() throw, which fails the test too.
    EXPECT_TRUE(struck.at("PENCIL"));
    EXPECT_TRUE(struck.at("SOAP"));
    // The hint may pick either word. As numbers the two flags add up to 1 when exactly one is
    // struck; 0 would mean the hint was lost, 2 that both were found.
    EXPECT_EQ(struck.at("GOLD") + struck.at("TIGER"), 1) << "the hint's word is found, the other is not";
    EXPECT_FALSE(std::filesystem::exists(dir / kProgress)) << "the won level's snapshot is removed";

    int wins = 0;
    // This goes through the whole log, including the first run and the warm folder, so the single
    // win must be that of the resumed level.
    for (const Json& e : lmtest::LogLines(dir, "firebase.jsonl")) {
        if (e.value("op", "") != "event" || e.value("name", "") != "game_win") continue;
        ++wins;
        // The resumed clock: the saved seconds, then the 4 s before the last drags.
        const int time = e["params"].value("time", -1);
        // With 6 s saved, the win must be logged at 10 to 12 s: 4 s of waiting and up to 2 s for
        // the drags. A clock begun again from zero would give about 4 and fail, and so would a
        // missing time, read as -1.
        EXPECT_GE(time, saved->Time + 4);
        EXPECT_LE(time, saved->Time + 6);
    }
    EXPECT_EQ(wins, 1);
}

}  // namespace
