// The program run headless by a script over the demo scene: taps, drags,
// waits, the wall clock, screenshots, and the driver's errors and exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ProgramRun.h"
#include "support/TestEnv.h"

namespace {

using lmtest::PngPixel;
using Result = lmtest::ScriptResult;

Result RunScript(const lmtest::TempDir& dir, const std::string& script, const std::string& options = "--scene Demo") {
    return lmtest::RunHeadlessScript(dir, script, options);
}

TEST(Script, TapsTheDemoButtonAndChecksWhatItDid) {
    lmtest::TempDir dir;
    const std::string shot = dir / "shot.png";
    const std::string script =
        "# the demo's button, tapped and clicked by hand\n"
        "expect-text Canvas/Counter Taps: 0\n"
        "tap Canvas/Button\n"
        "expect-text Canvas/Counter Taps: 1\n"
        "wait-until Canvas/Toast active 40\n"
        "\n"
        "drag Canvas/Button Canvas/Title\n"     // pressed on the button, released elsewhere: no click
        "expect-text Canvas/Counter Taps: 1\n"
        "down 540 1520\n"                       // the button's centre in canvas units, from the top left
        "move 560 1530\n"
        "up 560 1530\n"
        "expect-text Canvas/Counter Taps: 2\n"
        "expect-text Canvas/Button Tap me\n"    // the label below the button
        "clock +172800\n"
        "frames 1\n"
        "expect-text Canvas/Day Day 2\n"
        "seconds 0.25\n"
        "screenshot " + shot + "\n"
        "quit\n"
        "expect-text Canvas/Counter never checked\n";
    const Result r = RunScript(dir, script, "--scene Demo --seed 3");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(std::filesystem::exists(shot));
    // 540 x 960 pixels: half a canvas unit each. The toast is up, the button green.
    const auto toast = PngPixel(shot, 270 - 140, 480 + 430);  // left of its text
    EXPECT_LT(toast[0], 90);
    EXPECT_LT(toast[2], 100);
    const auto button = PngPixel(shot, 270 - 110, 480 + 280);  // left of its label
    EXPECT_GT(button[1], button[0] + 60) << "green";

    // The same script gives the same picture.
    const std::string first = lmtest::ReadFile(shot);
    std::filesystem::remove(shot);
    ASSERT_EQ(RunScript(dir, script, "--scene Demo --seed 3").code, 0);
    EXPECT_EQ(lmtest::ReadFile(shot), first);
}

TEST(Script, ErrorsNameTheLineAndExitWithTheirCode) {
    struct Case {
        std::string script;
        int code;
        std::string message;
    };
    const std::string missingDir = "/nonexistent-lettermaze-dir/x.png";
    const Case cases[] = {
        {"frames 1\njump 3\n", 5, "s.txt:2: unknown action 'jump'"},
        {"tap Canvas/Nowhere\n", 5, "s.txt:1: tap: no object at 'Canvas/Nowhere'"},
        {"tap Canvas/Toast\n", 5, "'Canvas/Toast' is not active"},
        {"drag Canvas/Button Canvas/Nowhere\n", 5, "no object at 'Canvas/Nowhere'"},
        {"expect-text Canvas/Nowhere x\n", 5, "no object at 'Canvas/Nowhere'"},
        {"expect-text Canvas/Counter Taps: 7\n", 4, "shows \"Taps: 0\", not \"Taps: 7\""},
        {"frames 2\nwait-until Canvas/Toast active 10\n", 3, "s.txt:2: wait-until: 'Canvas/Toast' is not active after 10 frames"},
        {"tap Canvas/Button\nwait-until Canvas/Toast active 10\n", 3, "after 10 frames"},
        {"frames -1\n", 5, "frames needs"},
        {"seconds soon\n", 5, "seconds needs"},
        {"down 1\n", 5, "down needs X Y"},
        {"wait-until Canvas/Toast visible 5\n", 5, "wait-until needs PATH active N"},
        {"quit now\n", 5, "quit takes nothing"},
        {"screenshot shot.jpg\n", 5, "screenshot needs a FILE.png"},
        {"screenshot " + missingDir + "\n", 6, "cannot write '" + missingDir + "'"},
    };
    lmtest::TempDir dir;
    for (const auto& c : cases) {
        const Result r = RunScript(dir, c.script);
        EXPECT_EQ(r.code, c.code) << c.script << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " said: " << r.err;
    }

    const std::string cmd = std::string(LM_BINARY_DIR) + "/lettermaze --headless --data-dir " + (dir / "d") +
                            " --script " + (dir / "none.txt") + " 2>" + (dir / "err.txt");
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_NE(lmtest::ReadFile(dir / "err.txt").find("cannot read the script"), std::string::npos);
    EXPECT_EQ(RunScript(dir, "frames 1\n", "--scene NoSuchScene").code, 2);
}

}  // namespace
