// The program run headless without --scene, as ./run.sh starts it: the
// boot, then the first screen; the menu's play button opens the next level.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"

namespace {
using Json = nlohmann::json;

std::string Options(const lmtest::TempDir& dir, Json remote = Json::object()) {
    Json config;
    config["ConsentSdk"] = {{"inConsentRegion", false}};
    config["RemoteConfigValues"] = {{"values", std::move(remote)}};
    lmtest::WriteFile(dir / "config.json", config.dump());
    return "--seed 1 --config " + dir / "config.json";
}

// How many events of that name the Firebase stand-in wrote.
int Events(const lmtest::TempDir& dir, const std::string& name) {
    std::istringstream lines(lmtest::ReadFile(dir / "d/logs/firebase.jsonl"));
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        const Json record = Json::parse(line, nullptr, false);
        if (record.is_object() && record.value("op", "") == "event" && record.value("name", "") == name) ++n;
    }
    return n;
}

const std::string kBooted = "wait-until //MainSceneLifetimeScope active 900\nwait-until //InitializeInstaller inactive 60\n";

TEST(BootScene, AFirstStartGoesToTheTutorialAndTheNotificationAnswerIsSentOnce) {
    lmtest::TempDir dir;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        // The tutorial counts as done once started: the next start opens the menu.
        const std::string screen = start == 1 ? "expect-inactive //MainMenuWindow\nexpect-active //UITutorialScreen\n"
                                              : "expect-active //MainMenuWindow\n";
        auto r = lmtest::RunHeadlessScript(dir, kBooted + "seconds 1\n" + screen, Options(dir));
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(Events(dir, "splash_show"), 1);
        EXPECT_EQ(Events(dir, "push_action"), 1);
    }
}

TEST(BootScene, WithTheTutorialDoneTheMenuOpensAndPlayOpensTheFirstLevel) {
    lmtest::TempDir dir;
    const std::string play = kBooted +
                             "wait-until //MainMenuWindow active 120\n"
                             "seconds 1\n"
                             "expect-text //MainMenuWindow/TabBar/Pages/Home/Play/Description LEVEL 1\n"
                             "tap //MainMenuWindow/TabBar/Pages/Home/Play\n"
                             "wait-until //UIGameScreen/Board/Cells/Cell_5_5 active 300\n"
                             "expect-text //Cells/Cell_5_5/Letter P\n";
    auto r = lmtest::RunHeadlessScript(dir, play, Options(dir, {{"tutor_on", 0}}));
    ASSERT_EQ(r.code, 0) << r.err;
}

TEST(BootScene, TheSettingsHelpRowReplaysTheTutorialOverTheMenu) {
    lmtest::TempDir dir;
    const std::string help = kBooted +
                             "wait-until //MainMenuWindow active 120\n"
                             "seconds 1\n"
                             "tap //MainMenuWindow/TabBar/Pages/Home/Settings\n"
                             "wait-until //SettingsWindow/Panel/Help clickable 120\n"
                             "tap //SettingsWindow/Panel/Help\n"
                             "wait-until //UITutorialScreen active 120\n"
                             "seconds 1\n"
                             "expect-active //UITutorialScreen/Skip\n";
    auto r = lmtest::RunHeadlessScript(dir, help, Options(dir, {{"tutor_on", 0}}));
    ASSERT_EQ(r.code, 0) << r.err;
}

}  // namespace
