// The program started as ./run.sh starts it, on a device whose next level is
// not shipped: the menu's play button brings up the level loader window,
// the level comes from a level host on loopback (a static server over what
// the level-host packer made, named by --config), and the game screen opens
// on it; when the host's answer is no level the menu comes back.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/ScriptablePaths.h"
#include "game/level/LevelCheck.h"
#include "support/LoopbackHttp.h"
#include "support/GameRun.h"
#include "tools/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using Keys = Client::AppData::Keys;

constexpr int kHostLevel = 60;  // the first level that is not shipped

std::string Shipped(int n) {
    return lmtest::SourceDir() + "/assets/StreamingAssets/levels/s/l_" + std::to_string(n) + ".dat";
}

// Where the level host keeps level 60 (expected 60, group "s").
std::string LevelPath() {
    const std::string n = std::to_string(kHostLevel);
    return "/db/themegroup/s/" + n + "/" + n;
}

// Copies of the cached level file under the data folder.
int Cached(const lmtest::TempDir& dir) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir / "d", ec))
        if (e.path().filename() == "l_" + std::to_string(kHostLevel) + ".dat") ++n;
    return n;
}

struct DownloadCase {
    const char* name;
    bool levelServed;  // else the host answers a page that is no level
};

class MenuDownload : public ::testing::TestWithParam<DownloadCase> {
protected:
    void SetUp() override {
        Pack();
        if (!GetParam().levelServed) lmtest::WriteFile(hostDir + LevelPath(), "<html>oops</html>");
        ASSERT_TRUE(http.Server().set_mount_point("/", hostDir));
        http.Server().set_logger([this](const httplib::Request& req, const httplib::Response&) {
            if (req.path == LevelPath()) ++levelRequests;
        });
        ASSERT_TRUE(http.Start());

        // A player who has finished the shipped levels.
        fs::create_directories(dir / "d");
        engine::PrefsStore prefs(dir / "d/prefs.db");
        prefs.SetInt(Keys::ClassicGamesEnded, kHostLevel);
        prefs.SetInt(Keys::LevelExpected, kHostLevel);
        prefs.SetInt(Keys::TutorialCompleted, 1);
        ASSERT_TRUE(prefs.Save());
    }

    // Levels 0..kHostLevel: the shipped ones, then shipped level 3 again.
    void Pack() {
        const std::string levels = dir / "levels";
        for (int n = 0; n < kHostLevel; ++n)
            lmtest::WriteFile(levels + "/l_" + std::to_string(n) + ".dat", lmtest::ReadFile(Shipped(n)));
        lmtest::WriteFile(levels + "/l_" + std::to_string(kHostLevel) + ".dat", lmtest::ReadFile(Shipped(3)));
        lmtest::WriteFile(dir / "pass", Client::FileManager::ScriptablePaths::Load().ServerPassPhrase() + "\n");
        auto r = lmtest::RunCommand(lmtest::ShellQuote(std::string(LM_BINARY_DIR) + "/levelpack") + " --levels " +
                                    lmtest::ShellQuote(levels) + " --out " + lmtest::ShellQuote(hostDir) +
                                    " --pass-file " + lmtest::ShellQuote(dir / "pass") + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }

    lmtest::GameConfig Config() {
        return {.consentRegion = false,
                .remote = {{"tutor_on", 0}},
                .assets = {{"Configs/ScriptablePaths", {{"_serverDefaultUrls", nlohmann::json::array({http.Url("/")})}}}}};
    }

    lmtest::TempDir dir;
    std::string hostDir = dir / "host";
    lmtest::LoopbackHttp http;
    std::atomic<int> levelRequests{0};  // requests for level 60
};

TEST_P(MenuDownload, PlayDownloadsBehindTheLoaderThenOpensTheLevelOrBringsTheMenuBack) {
    std::string script = lmtest::BootedScript() +
                         "wait-until //MainMenuWindow active 120\n"
                         "seconds 1\n"
                         "expect-text //MainMenuWindow/TabBar/Pages/Home/Play/Description LEVEL 61\n"
                         "tap //MainMenuWindow/TabBar/Pages/Home/Play\n"
                         "wait-until //LevelLoaderWindow active 60\n"
                         "wait-until //LevelLoaderWindow inactive 1800\n";
    if (GetParam().levelServed) {
        // The host's level 60 is shipped level 3: its letters are on the board.
        const auto served = lm::LevelCheck::FromText(lmtest::ReadFile(Shipped(3)), "shipped");
        ASSERT_TRUE(served);
        script += "wait-until //UIGameScreen active 120\n"
                  "expect-text //UIGameScreen/Board/Cells/Cell_5_5/Letter " +
                  served->level.matrix.at(5).at(5) + "\n";
    } else {
        script += "wait-until //MainMenuWindow/TabBar/Pages/Home/Play clickable 120\n"
                  "expect-inactive //UIGameScreen\n"
                  "expect-text //MainMenuWindow/TabBar/Pages/Home/Play/Description LEVEL 61\n";
    }
    auto r = lmtest::RunGame(dir, script, Config());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(levelRequests.load(), 1);
    EXPECT_EQ(Cached(dir), GetParam().levelServed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Host, MenuDownload,
                         ::testing::Values(DownloadCase{"level", true}, DownloadCase{"not_a_level", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
