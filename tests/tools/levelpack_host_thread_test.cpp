// The level-host packer's folder served by a static web server (cpp-httplib
// on a loopback port) answers the level hosts' requests, with looped levels
// kept under the same expected number.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "data/CryptoJsStaticHelper.h"
#include "engine/json/Json.h"
#include "game/level/LevelCheck.h"
#include "tools/Levelpack.h"

namespace {

namespace fs = std::filesystem;
using namespace lmtest;

// Packs six rewritten levels with the tool, first checks the folder on disk, then serves it over
// HTTP and reads it back as a client would.
TEST_F(Levelpack, LoopedLevelsKeepTheExpectedNumberAndAStaticServerServesTheFolder) {
    // Levels 0..5, with 2 and 3 looped: expected numbers 0 1 2 2 2 3.
    const std::string levels = dir / "levels";
    for (int n = 0; n < 6; ++n) {
        auto model = lm::LevelCheck::FromText(lmtest::ReadFile(Shipped(n)), "shipped");
        ASSERT_TRUE(model);
        model->IsLooped = n == 2 || n == 3;
        // The files hold the model's own serialised text rather than the shipped bytes, so the
        // decrypted output is compared with these files and not with Shipped(n).
        lmtest::WriteFile(levels + "/l_" + std::to_string(n) + ".dat", model->ToJsonText());
    }
    // A file that is not named like a level must not make the packer fail.
    lmtest::WriteFile(levels + "/notes.txt", "not a level");
    const std::string out = dir / "host";
    // A folder left by an earlier run is replaced.
    lmtest::WriteFile(out + "/db/themegroup/q/9/9", "stale");
    ASSERT_EQ(Pack("--levels " + ShellQuote(levels) + " --out " + ShellQuote(out) + " --group q --pass " +
                   ShellQuote(kPass) + " --hosts https://levels.example.org/,http://127.0.0.1:8000/")
                  .exitCode,
              0)
        << Err();
    EXPECT_FALSE(fs::exists(out + "/db/themegroup/q/9"));
    // The expected number grows only after a level that is not looped: 2 and 3 are looped, so 3
    // and 4 still get 2, and 5 gets 3.
    const int expected[] = {0, 1, 2, 2, 2, 3};
    for (int n = 0; n < 6; ++n) {
        const std::string file = out + "/db/themegroup/q/" + std::to_string(expected[n]) + "/" + std::to_string(n);
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(OpensslDecrypt(file), lmtest::ReadFile(levels + "/l_" + std::to_string(n) + ".dat")) << n;
    }

    httplib::Server server;
    ASSERT_TRUE(server.set_mount_point("/", out));
    // Binding comes before the thread starts, so the port is already known here; listen_after_bind
    // then blocks its thread until stop is called.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    // A bounded wait for the server thread to take connections.
    for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(server.is_running());
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    auto hosts = client.Get("/db/servers");
    // Level 4 is the last of the three levels kept under expected number 2.
    auto level = client.Get("/db/themegroup/q/2/4");
    // Stop makes listen_after_bind return, which join waits for. Both come before the assertions
    // on the answers, since a failed ASSERT leaves the test and a thread still joinable at its
    // destruction ends the program.
    server.stop();
    serving.join();

    ASSERT_TRUE(hosts && level);
    EXPECT_EQ(engine::ParseJson(hosts->body),
              (engine::Json::array({"https://levels.example.org/", "http://127.0.0.1:8000/"})));
    auto model = lm::LevelCheck::FromText(lm::StaticHelpers::CryptoJsStaticHelper::DecryptAes(level->body, kPass),
                                          "level host answer");
    ASSERT_TRUE(model);
    // Levels 2 and 3 share the number 2 but are looped, so this tells level 4's answer from
    // theirs.
    EXPECT_FALSE(model->IsLooped);
    EXPECT_EQ(*model, *lm::LevelCheck::FromText(lmtest::ReadFile(levels + "/l_4.dat"), "source"));
}

}  // namespace
