// The level-end window in the program run headless by scripts over the game
// screen and game windows scenes, outside the consent region: three shipped
// levels played through continue, the gift bar step by step, the gift level's
// box doubled by a watched mock-up ad or refused; the special gift drawn
// between bounds given in the wrong order, the free coins' back button, and
// the daily pop-ups taking turns.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

namespace {
using Json = nlohmann::json;

std::string Options(const lmtest::TempDir& dir, const std::string& scene, Json remote = Json::object()) {
    return "--scene " + scene + " " + lmtest::ConfigOptions(dir, {.consentRegion = false, .remote = std::move(remote)});
}

// The object of a dump whose path is the given one or ends with "/" and it.
const Json* Find(const Json& node, const std::string& path) {
    const std::string p = node.value("path", "");
    if (p == path || (p.size() > path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0 &&
                      p[p.size() - path.size() - 1] == '/'))
        return &node;
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const Json& child : *children)
            if (const Json* found = Find(child, path)) return found;
    return nullptr;
}
const Json* FindInDump(const lmtest::TempDir& dir, const std::string& file, const std::string& path, Json& holder) {
    holder = Json::parse(lmtest::ReadFile(dir / file), nullptr, false);
    if (auto scenes = holder.find("scenes"); scenes != holder.end() && scenes->is_array())
        for (const Json& scene : *scenes)
            if (auto objects = scene.find("objects"); objects != scene.end() && objects->is_array())
                for (const Json& root : *objects)
                    if (const Json* o = Find(root, path)) return o;
    ADD_FAILURE() << "no " << path << " in " << file;
    return nullptr;
}
// Whether the object under the level-end window takes a tap, from a dump.
bool Clickable(const lmtest::TempDir& dir, const std::string& file, const std::string& below) {
    Json holder;
    const Json* o = FindInDump(dir, file, "EndLevelWindow/" + below, holder);
    return o && o->value("clickable", false);
}
std::string TextIn(const lmtest::TempDir& dir, const std::string& file, const std::string& path) {
    Json holder;
    const Json* o = FindInDump(dir, file, path, holder);
    return o ? o->value("text", std::string()) : std::string("(none)");
}

// The end of a level without coins: only continue, and the bar's step.
std::string PlainEnd(const std::string& bar, const std::string& dump) {
    return "wait-until //EndLevelWindow/ContinueGroup/Continue clickable 900\n"
           "expect-text //EndLevelWindow/Progress/Bar/Title " + bar + "\n"
           "dump " + dump + "\n"
           "tap //EndLevelWindow/ContinueGroup/Continue\n"
           "seconds 2\n";
}

std::string TwoLevels(const lmtest::TempDir& dir) {
    return
    // Level 1, with a new player's booster tutorial tapped away.
    "wait-until //UIGameScreen/Board/Cells/Cell_5_5 active 300\n"
    "wait-until //UIGameScreen/BoosterTutorial active 120\n"
    "tap //UIGameScreen/Board\n"
    "wait-until //UIGameScreen/BoosterTutorial inactive 60\n"
    "drag //Cells/Cell_5_5 //Cells/Cell_5_0\n"
    "drag //Cells/Cell_2_5 //Cells/Cell_5_5\n"
    "drag //Cells/Cell_4_4 //Cells/Cell_1_1\n"
    "drag //Cells/Cell_0_1 //Cells/Cell_0_5\n" +
    PlainEnd("1/3 to the next gift", dir / "end1.json") +
    // Level 2 (its booster tutorial first).
    "wait-until //UIGameScreen/BoosterTutorial active 120\n"
    "tap //UIGameScreen/Board\n"
    "wait-until //UIGameScreen/BoosterTutorial inactive 60\n"
    "expect-text //Cells/Cell_4_5/Letter H\n"
    "drag //Cells/Cell_4_5 //Cells/Cell_1_5\n"
    "drag //Cells/Cell_2_0 //Cells/Cell_4_2\n"
    "drag //Cells/Cell_5_5 //Cells/Cell_0_0\n"
    "drag //Cells/Cell_4_0 //Cells/Cell_1_3\n" +
    PlainEnd("2/3 to the next gift", dir / "end2.json") +
    // Level 3, a gift step.
    "expect-text //Cells/Cell_5_0/Letter C\n"
    "drag //Cells/Cell_5_0 //Cells/Cell_0_0\n"
    "drag //Cells/Cell_3_2 //Cells/Cell_3_5\n"
    "drag //Cells/Cell_0_5 //Cells/Cell_4_5\n"
    "drag //Cells/Cell_0_1 //Cells/Cell_3_4\n"
    "wait-until //EndLevelWindow/DoubleGroup/Double clickable 900\n"
    "expect-text //EndLevelWindow/Progress/Bar/Title 3/3 to the next gift\n"
    "expect-text //EndLevelWindow/Reward/Coins +15\n"
    "expect-text //EndLevelWindow/CoinsCounter/CoinsPanel/Row/Count 50\n";
}

TEST(LevelEndScene, ThreeLevelsFillTheGiftBarAndTheGiftLevelsCoinsAreDoubledOrKept) {
    struct Case {
        const char* name;
        std::string choice;
        const char* coins;  // the counter once the coin has landed
        const char* reward;
    };
    const Case cases[] = {
        {"doubled by a watched ad",
         "tap //EndLevelWindow/DoubleGroup/Double\n"
         "wait-until MockupAdsCanvas/MockupAdsReward active 120\n"
         "tap MockupAdsCanvas/MockupAdsReward/Reward\n"
         "tap MockupAdsCanvas/MockupAdsReward/Close\n",
         "80", "+30"},
        {"refused", "tap //EndLevelWindow/SkipGroup/NoThanks\n", "65", "+15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lmtest::TempDir dir;
        const std::string script = TwoLevels(dir) + c.choice +
                                   "wait-until //EndLevelWindow/ContinueGroup/Continue clickable 600\n"
                                   "expect-text //EndLevelWindow/Reward/Coins " + c.reward + "\n"
                                   "expect-text //EndLevelWindow/CoinsCounter/CoinsPanel/Row/Count " + c.coins + "\n"
                                   "dump " + dir / "end3.json" + "\n";
        auto r = lmtest::RunHeadlessScript(dir, script, Options(dir, "GameScreen", {{"coins_chest_new", "15,15"}, {"ad_inter_placements_off", "win_screen"}}));
        ASSERT_EQ(r.code, 0) << r.err;
        for (const char* plain : {"end1.json", "end2.json"}) {
            SCOPED_TRACE(plain);
            EXPECT_TRUE(Clickable(dir, plain, "ContinueGroup/Continue"));
            EXPECT_FALSE(Clickable(dir, plain, "DoubleGroup/Double")) << "no gift, no doubling";
            EXPECT_FALSE(Clickable(dir, plain, "SkipGroup/NoThanks"));
        }
        EXPECT_FALSE(Clickable(dir, "end3.json", "DoubleGroup/Double")) << "the doubling is taken once";
    }
}

TEST(GameWindowsScene, TheSpecialGiftDrawsBetweenItsBoundsInEitherOrder) {
    lmtest::TempDir dir;
    const std::string script =
        "wait-until Canvas/Buttons active 300\n"
        "expect-text Canvas/CoinsPanel/Row/Count 50\n"
        "tap Canvas/Buttons/OpenSpecialGift\n"
        "wait-until //SpecialGiftWindow/Panel/Gifts/Gift_1 clickable 120\n"
        "dump " + dir / "gift.json" + "\n"
        "tap //SpecialGiftWindow/Panel/Gifts/Gift_1\n"
        "wait-until //SpecialGiftWindow/Panel/Buttons/NoThanks clickable 600\n"
        "tap //SpecialGiftWindow/Panel/Buttons/NoThanks\n"
        "wait-until //SpecialGiftWindow inactive 300\n"
        "dump " + dir / "after.json" + "\n";
    auto r = lmtest::RunHeadlessScript(
        dir, script, Options(dir, "GameWindows", {{"special_gift_reward_min", 20}, {"special_gift_reward_max", 10}}));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string shown = TextIn(dir, "gift.json", "SpecialGiftWindow/Panel/Reward/Text");
    ASSERT_EQ(shown.rfind('+', 0), 0u) << shown;
    const int k = std::stoi(shown.substr(1));
    EXPECT_GE(k, 10);
    EXPECT_LE(k, 20);
    EXPECT_EQ(TextIn(dir, "after.json", "Canvas/CoinsPanel/Row/Count"), std::to_string(50 + k));
}

TEST(GameWindowsScene, FreeCoinsBackGrantsNothingAndTheDailyPopUpsTakeTurns) {
    lmtest::TempDir dir;
    const std::string back =
        "wait-until Canvas/Buttons active 300\n"
        "tap Canvas/Buttons/OpenFreeCoins\n"
        "wait-until //FreeGemsWindow/Panel/Back clickable 120\n"
        "expect-text //FreeGemsWindow/Panel/Page1/Coins 30\n"
        "tap //FreeGemsWindow/Panel/Back\n"
        "wait-until //FreeGemsWindow inactive 120\n"
        "seconds 1\n"
        "expect-text Canvas/CoinsPanel/Row/Count 50\n"
        "expect-text Canvas/Event Free coins: closed\n"
        // The free coins were shown last: the daily choice is the special gift.
        "tap Canvas/Buttons/OpenDailyPopUp\n"
        "wait-until //SpecialGiftWindow/Panel/Gifts/Gift_0 clickable 120\n";
    auto r = lmtest::RunHeadlessScript(dir, back, Options(dir, "GameWindows"));
    ASSERT_EQ(r.code, 0) << r.err;

    // The next run remembers the special gift ("lgs") and offers the free coins.
    const std::string next =
        "wait-until Canvas/Buttons active 300\n"
        "tap Canvas/Buttons/OpenDailyPopUp\n"
        "wait-until //FreeGemsWindow/Panel/Page1/Watch clickable 120\n"
        "expect-inactive //SpecialGiftWindow\n";
    r = lmtest::RunHeadlessScript(dir, next, Options(dir, "GameWindows"));
    ASSERT_EQ(r.code, 0) << r.err;
}

}  // namespace
