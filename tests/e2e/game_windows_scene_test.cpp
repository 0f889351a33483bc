// The program run headless by scripts over the game windows scene, outside
// the consent region: the skip confirmation's "no" and back run nothing, a
// tapped brush is stored with colour 0 (the brush already chosen too), the
// pet eats through its countdown and skip shows part two at once, the
// out-of-coins window's watched ad lands its coins in the coin counter, and
// a collected bone rolls the bones counter.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "support/GameRun.h"

namespace {
using Json = nlohmann::json;

// The windows hang under their own canvas, apart from the scene's "Canvas" with its buttons and
// labels, so their paths need this prefix.
const std::string kWindows = "WindowsManager/Canvas/";
// Each script starts with this wait, since the scene's buttons have to be there before the first
// tap.
const std::string kReady = "wait-until Canvas/Buttons active 120\n";

std::string Options(const lmtest::TempDir& dir) {
    return "--scene GameWindows " + lmtest::ConfigOptions(dir, {.consentRegion = false});
}

// The analytics events of the runs so far, as "name" or "name action=value",
// of the events whose name starts so.
std::vector<std::string> Events(const lmtest::TempDir& dir, const std::string& prefix) {
    // The order of the log is kept, so the tests can compare whole sequences and notice an extra,
    // missing or swapped event.
    std::vector<std::string> out;
    for (const Json& r : lmtest::LogLines(dir, "firebase.jsonl")) {
        if (r.value("op", "") != "event") continue;
        const std::string name = r.value("name", "");
        // rfind with position 0 can match only at the start, which makes this a prefix test:
        // "puppy_" keeps "puppy_fed_popup_show" and drops names that merely contain it.
        if (name.rfind(prefix, 0) != 0) continue;
        const Json params = r.value("params", Json::object());
        // For example, an event "skip_lvl_popup_action" with the action "no" becomes
        // "skip_lvl_popup_action action=no". Other parameters are left out.
        out.push_back(params.contains("action") ? name + " action=" + params["action"].get<std::string>() : name);
    }
    return out;
}

// Seeds the brush and colour the next run starts with. Call it only between runs, as it writes the
// same database file as the program. It creates the folder itself because before the first run
// nothing else has, and it returns void because ASSERT_TRUE requires that.
void SetPrefs(const lmtest::TempDir& dir, int brush, int colour) {
    std::filesystem::create_directories(dir / "d");
    engine::PrefsStore prefs(dir / "d/prefs.db");
    prefs.SetInt("cbk", brush);
    prefs.SetInt("cbcik", colour);
    ASSERT_TRUE(prefs.Save());
}

TEST(GameWindowsScene, SkipConfirmationNoAndBackRunNothing) {
    lmtest::TempDir dir;
    const std::string w = kWindows + "ConfirmSkipLevelWindow";
    std::string script = kReady;
    // Both ways out are tried in one run. The event label still reads "none" after each, so
    // neither the skip nor another action was run.
    for (const char* button : {"No", "Back"})
        script += "tap Canvas/Buttons/OpenSkip\n"
                  "wait-until " + w + " active 120\n"
                  "expect-text " + w + "/Panel/Badge/Cost 70\n"
                  "seconds 1\n"
                  "tap " + w + "/Panel/" + button + "\n"
                  "wait-until " + w + " inactive 120\n"
                  "expect-text Canvas/Event Event: none\n";
    auto r = lmtest::RunHeadlessScript(dir, script, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    // The two ways out look alike on screen but differ here: "No" is logged as "no" and the back
    // button as "close".
    EXPECT_EQ(Events(dir, "skip_lvl_popup"),
              (std::vector<std::string>{"skip_lvl_popup_show", "skip_lvl_popup_action action=no", "skip_lvl_popup_show",
                                        "skip_lvl_popup_action action=close"}));
}

TEST(GameWindowsScene, ATappedBrushIsStoredWithColourZeroTheChosenOneToo) {
    lmtest::TempDir dir;
    const std::string w = kWindows + "ChangeBrushesWindow";
    // Builds the script for one pick: check the starting brush, tap another in the window, then
    // check the result. The window closes by itself after the tap, so no closing step is needed.
    auto pick = [&](const char* before, const char* brush, const char* after) {
        return kReady + "expect-text Canvas/Brush " + before + "\n" +
               "tap Canvas/Buttons/OpenBrushes\n"
               "wait-until " + w + " active 120\n"
               "seconds 1\n"
               "tap " + w + "/Panel/Brushes/" + brush + "\n"
               "wait-until " + w + " inactive 120\n"
               "expect-text Canvas/Brush " + after + "\n"
               "expect-text Canvas/Event Brushes: changed\n";
    };
    // The seeded colour is not zero, so the colour 0 seen afterwards must come from the pick.
    SetPrefs(dir, 2, 5);
    auto r = lmtest::RunHeadlessScript(dir, pick("Brush: brush_2, colour 5", "Brush_4", "Brush: brush_4, colour 0"),
                                       Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    // Overwrites what the first run stored, which works because that run has ended. Brush 4 is now
    // both the current and the tapped one: a shortcut that ignored an unchanged brush would leave
    // colour 7 and fail here.
    SetPrefs(dir, 4, 7);
    r = lmtest::RunHeadlessScript(dir, pick("Brush: brush_4, colour 7", "Brush_4", "Brush: brush_4, colour 0"),
                                  Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    // Opened only after the last run, so it reads what reached the disk and not just what the
    // label showed.
    engine::PrefsStore prefs(dir / "d/prefs.db");
    EXPECT_EQ(prefs.GetInt("cbk"), 4);
    EXPECT_EQ(prefs.GetInt("cbcik"), 0);
}

TEST(GameWindowsScene, ThePetEatsThroughItsCountdownAndSkipShowsPartTwoAtOnce) {
    lmtest::TempDir dir;
    const std::string w = kWindows + "PetEatingWindow";
    // The timer starts at 7, so three seconds later it must show 4. After the skip and 0.7
    // seconds, about 3.7 seconds of the countdown have passed. Part two's button already works by
    // then, so it was the skip that brought it up and not the end of the countdown.
    const std::string script = kReady +
        "tap Canvas/Buttons/FeedPet\n"
        "wait-until " + w + " active 120\n"
        "expect-text " + w + "/Panel/Part1/Timer 00:07\n"
        // The show, and with it the countdown, starts on the next frame.
        "frames 1\n"
        "seconds 3\n"
        "expect-text " + w + "/Panel/Part1/Timer 00:04\n"
        "tap " + w + "/Panel/Part1/Skip\n"
        // Part two takes input after its fade, long before the countdown's end.
        "seconds 0.7\n"
        "tap " + w + "/Panel/Part2/Ok\n"
        "expect-text " + w + "/Panel/Part1/Timer 00:04\n"
        "wait-until " + w + " inactive 120\n"
        "expect-text Canvas/Event Pet eating: continued\n";
    auto r = lmtest::RunHeadlessScript(dir, script, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    // The prefix takes in both parts. Tapping Ok in part two adds no event, so the list ends with
    // its show.
    EXPECT_EQ(Events(dir, "puppy_"), (std::vector<std::string>{"puppy_fed_popup_show",
                                                               "puppy_fed_popup_action action=skip",
                                                               "puppy_happy_popup_show"}));
}

TEST(GameWindowsScene, TheWatchedRewardOfTheOutOfCoinsWindowLandsInTheCoinCounter) {
    lmtest::TempDir dir;
    const std::string w = kWindows + "NotEnoughCoinsWindow";
    const std::string reward = "MockupAdsCanvas/MockupAdsReward";
    // The mock-up ad needs two taps, one to earn the reward and one to close it. The out-of-coins
    // window then closes without a tap of its own, and 50 + 10 = 60 must be on the counter.
    const std::string script = kReady +
        "expect-text Canvas/CoinsPanel/Row/Count 50\n"
        "tap Canvas/Buttons/OpenNotEnoughCoins\n"
        "wait-until " + w + " active 120\n"
        "expect-text " + w + "/Panel/Reward/Title Get 10 free\n"
        "seconds 1\n"
        "tap " + w + "/Panel/Reward\n"
        "wait-until " + reward + " active 120\n"
        "tap " + reward + "/Reward\n"
        "tap " + reward + "/Close\n"
        "wait-until " + w + " inactive 120\n"
        "expect-text Canvas/CoinsPanel/Row/Count 60\n";
    auto r = lmtest::RunHeadlessScript(dir, script, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    // The last "close" is logged although the script never taps this window's close button:
    // closing after the reward is reported the same way.
    EXPECT_EQ(Events(dir, "out_of_coins"),
              (std::vector<std::string>{"out_of_coins_popup_show", "out_of_coins_popup_action action=ads",
                                        "out_of_coins_popup_action action=close"}));
    engine::PrefsStore prefs(dir / "d/prefs.db");
    EXPECT_EQ(prefs.GetInt("ccc"), 60) << "the coins are stored";
}

TEST(GameWindowsScene, ThePetTutorialAndTheNoRewardsWindowRunTheirActionsOnceClosed) {
    lmtest::TempDir dir;
    std::string script = kReady;
    // The opener is a button of the scene and the button is a path below the window. The last two
    // are the event label's text while the window is open and once it has closed.
    struct Window {
        const char* opener;
        const char* name;
        const char* button;
        const char* before;
        const char* event;
    };
    // The order matters, as both windows share one run and one label: the text left by the pet
    // tutorial is what the second window must find unchanged.
    for (const Window& win : {Window{"OpenPetTutorial", "PetTutorialWindow", "Panel/Continue", "Event: none",
                                     "Pet tutorial: closed"},
                              Window{"OpenNoRewards", "NoRewardsTodayWindow", "Panel/Ok", "Pet tutorial: closed",
                                     "No rewards: closed"}}) {
        const std::string w = kWindows + win.name;
        // Starting from a std::string is needed because two C strings can't be added. The label is
        // checked again after 1.5 seconds with the window open, which would expose an action run
        // on opening instead of on closing.
        script += std::string("tap Canvas/Buttons/") + win.opener + "\n" +
                  "wait-until " + w + " active 120\n"
                  "seconds 1.5\n"
                  "expect-text Canvas/Event " + win.before + "\n" +
                  "tap " + w + "/" + win.button + "\n"
                  "wait-until " + w + " inactive 120\n"
                  "expect-text Canvas/Event " + win.event + "\n";
    }
    auto r = lmtest::RunHeadlessScript(dir, script, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    // Continue in the tutorial logs nothing, so its show stands alone, while the other window also
    // logs how it was closed.
    EXPECT_EQ(Events(dir, "bone_tutorial"), std::vector<std::string>{"bone_tutorial_show"});
    EXPECT_EQ(Events(dir, "bonus_gift"), (std::vector<std::string>{"bonus_gift_popup_show",
                                                                   "bonus_gift_popup_action action=no_gift_close"}));
    engine::PrefsStore prefs(dir / "d/prefs.db");
    // Only the presence of the key is checked, not its value.
    EXPECT_TRUE(prefs.HasKey("pet_tut_showed"));
}

TEST(GameWindowsScene, ACollectedBoneRollsTheBonesCounter) {
    lmtest::TempDir dir;
    const std::string counter = "Canvas/CounterBonesView/Window/";
    // The old and the new count are separate texts, so the roll is followed from 0/4 in TextPrev
    // to 1/4 in TextNew. The two seconds give the bone time to land and the counter time to roll,
    // and the view must still be showing after them.
    const std::string script = kReady +
        "expect-text " + counter + "Center/TextPrev 0/4\n"
        "tap Canvas/Buttons/CollectBone\n"
        "seconds 2\n"
        "expect-text " + counter + "Center/TextNew 1/4\n"
        "expect-active Canvas/CounterBonesView\n"
        "expect-text Canvas/Event Bone: landed\n";
    auto r = lmtest::RunHeadlessScript(dir, script, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
}

}  // namespace
