// The program run headless over the game windows scene: a brush is chosen,
// then settings, about, erase all data and its confirmation; the program
// quits by itself (the script's last line is never reached) leaving only the
// emptied preference store in its data folder, and the next run on that
// folder starts as a first start (the default brush, the starting coins).
// A run that does not erase keeps the brush, so the check means something.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "support/GameRun.h"

namespace {

const std::string kWindows = "WindowsManager/Canvas/";
const std::string kReady = "wait-until Canvas/Buttons active 120\n";

std::string Options(const lmtest::TempDir& dir) {
    return "--scene GameWindows " + lmtest::ConfigOptions(dir, {.consentRegion = false});
}

std::string Open(const std::string& button, const std::string& window) {
    return "tap " + button + "\n"
           "wait-until " + kWindows + window + " active 120\n"
           "seconds 1\n";
}

const std::string kPickBrush = kReady + "expect-text Canvas/Brush Brush: brush_0, colour 0\n" +
                               Open("Canvas/Buttons/OpenBrushes", "ChangeBrushesWindow") + "tap " + kWindows +
                               "ChangeBrushesWindow/Panel/Brushes/Brush_3\n"
                               "wait-until " + kWindows + "ChangeBrushesWindow inactive 120\n"
                               "expect-text Canvas/Brush Brush: brush_3, colour 0\n";

const std::string kFirstStart = kReady +
                                "expect-text Canvas/Brush Brush: brush_0, colour 0\n"
                                "expect-text Canvas/CoinsPanel/Row/Count 50\n";

TEST(SettingsErase, ErasingAllDataQuitsAndLeavesAFirstStartBehind) {
    lmtest::TempDir dir;
    const std::string s = kWindows + "SettingsWindow/Panel/";
    const std::string erase = kPickBrush + Open("Canvas/Buttons/OpenSettings", "SettingsWindow") +
                              Open(s + "About", "AboutWindow") +
                              Open(kWindows + "AboutWindow/Panel/RemoveData", "EraseDataWindow") +
                              Open(kWindows + "EraseDataWindow/Panel/Delete", "ConfirmEraseWindow") + "tap " +
                              kWindows + "ConfirmEraseWindow/Panel/Delete\n"
                              "seconds 30\n"
                              "expect-text Canvas/Event never reached\n";
    auto r = lmtest::RunHeadlessScript(dir, erase, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir / "d")) left.push_back(e.path().filename().string());
    for (const std::string& name : left) EXPECT_EQ(name.rfind("prefs.db", 0), 0u) << name;
    {
        engine::PrefsStore prefs(dir / "d/prefs.db");
        for (const char* key : {"cbk", "cbcik"}) EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    r = lmtest::RunHeadlessScript(dir, kFirstStart, Options(dir));
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(SettingsErase, WithoutTheEraseTheNextRunKeepsWhatWasChosen) {
    lmtest::TempDir dir;
    auto r = lmtest::RunHeadlessScript(dir, kPickBrush, Options(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    r = lmtest::RunHeadlessScript(dir, kFirstStart, Options(dir));
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("brush_3"), std::string::npos) << r.err;
}

}  // namespace
