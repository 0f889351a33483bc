// The program run headless without --scene, as ./run.sh starts it: the
// boot, then the first screen; the menu's play button opens the next level.

#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"

namespace {

// Outside the consent region, with the given remote values.
lmtest::GameConfig Outside(nlohmann::json remote = nlohmann::json::object()) {
    return {.consentRegion = false, .remote = std::move(remote)};
}

const std::string kBooted = lmtest::BootedScript();
// The boot, then the menu up (the tutorial done).
const std::string kMenuUp = kBooted + "wait-until //MainMenuWindow active 120\nseconds 1\n";

TEST(BootScene, AFirstStartGoesToTheTutorialAndTheNotificationAnswerIsSentOnce) {
    lmtest::TempDir dir;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        // The tutorial counts as done once started: the next start opens the menu.
        const std::string screen = start == 1 ? "expect-inactive //MainMenuWindow\nexpect-active //UITutorialScreen\n"
                                              : "expect-active //MainMenuWindow\n";
        auto r = lmtest::RunGame(dir, kBooted + "seconds 1\n" + screen, Outside());
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(lmtest::CountEvents(dir, "splash_show"), 1);
        EXPECT_EQ(lmtest::CountEvents(dir, "push_action"), 1);
    }
}

TEST(BootScene, WithTheTutorialDoneTheMenuOpensAndPlayOpensTheFirstLevel) {
    lmtest::TempDir dir;
    const std::string play = kMenuUp +
                             "expect-text //MainMenuWindow/TabBar/Pages/Home/Play/Description LEVEL 1\n"
                             "tap //MainMenuWindow/TabBar/Pages/Home/Play\n"
                             "wait-until //UIGameScreen/Board/Cells/Cell_5_5 active 300\n"
                             "expect-text //Cells/Cell_5_5/Letter P\n";
    auto r = lmtest::RunGame(dir, play, Outside({{"tutor_on", 0}}));
    ASSERT_EQ(r.code, 0) << r.err;
}

TEST(BootScene, TheSettingsHelpRowReplaysTheTutorialOverTheMenu) {
    lmtest::TempDir dir;
    const std::string help = kMenuUp +
                             "tap //MainMenuWindow/TabBar/Pages/Home/Settings\n"
                             "wait-until //SettingsWindow/Panel/Help clickable 120\n"
                             "tap //SettingsWindow/Panel/Help\n"
                             "wait-until //UITutorialScreen active 120\n"
                             "seconds 1\n"
                             "expect-active //UITutorialScreen/Skip\n";
    auto r = lmtest::RunGame(dir, help, Outside({{"tutor_on", 0}}));
    ASSERT_EQ(r.code, 0) << r.err;
}

}  // namespace
