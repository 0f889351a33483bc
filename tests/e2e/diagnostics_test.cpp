// The program with --diagnostics and --debug-log: the overlay driven by a
// script over the demo scene, the debug lines at each level, and no secret of
// the configuration in what the program writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestEnv.h"

namespace {

struct Result {
    // Stays -1 unless the run supplies a real exit code, so a run that ended abnormally can't pass
    // for one of the expected codes 0, 2 or 5.
    int code = -1;
    std::string out;  // stdout and stderr
};

// Runs the program through the shell and blocks until it ends. The options go into the command
// unquoted, so one string can carry several of them. The data folder "d" stays between calls with
// the same dir, so a later run in a test starts from what the earlier one left, while out.txt is
// truncated by the redirection and holds the last run only.
Result RunProgram(const lmtest::TempDir& dir, const std::string& script, const std::string& options) {
    lmtest::WriteFile(dir / "s.txt", script);
    const std::string cmd = std::string(LM_BINARY_DIR) + "/lettermaze --headless --data-dir " + (dir / "d") +
                            " --script " + (dir / "s.txt") + " " + options + " >" + (dir / "out.txt") + " 2>&1";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked before it's
    // compared.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, lmtest::ReadFile(dir / "out.txt")};
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Ends without a quit line, so a test can append its own steps. Auto snapshot is tapped twice,
// which leaves it off again and gives one change in each direction for the debug lines to report.
// The closing check on the demo's counter shows that none of the overlay taps fell through to the
// scene beneath.
const std::string kOverlayScript =
    "seconds 1.1\n"
    "expect-text MemoryToolCanvas/FPS FPS: 60.0\n"
    "tap MemoryToolCanvas/MemoryButton\n"
    "wait-until MemoryToolCanvas/DebugWindow active 10\n"
    "expect-text MemoryToolCanvas/DebugWindow/AutoSnapshotText Auto Snapshot OFF\n"
    "tap MemoryToolCanvas/DebugWindow/AutoSnapshot\n"
    "expect-text MemoryToolCanvas/DebugWindow/AutoSnapshotText Auto Snapshot ON\n"
    "tap MemoryToolCanvas/DebugWindow/AutoSnapshot\n"
    "expect-text MemoryToolCanvas/DebugWindow/AutoSnapshotText Auto Snapshot OFF\n"
    "tap MemoryToolCanvas/DebugWindow/AllocateHeap\n"
    "tap MemoryToolCanvas/DebugWindow/AllocateTexture\n"
    "tap MemoryToolCanvas/DebugWindow/Unload\n"
    "tap MemoryToolCanvas/DebugWindow/GcUnload\n"
    "tap MemoryToolCanvas/DebugWindow/Gc\n"
    "tap MemoryToolCanvas/DebugWindow/Snapshot\n"
    "expect-text Canvas/Counter Taps: 0\n";

TEST(Diagnostics, TheOverlayRunsOverTheDemoScene) {
    lmtest::TempDir dir;
    const std::string shot = dir / "shot.png";
    // The screenshot comes after the whole overlay script, so the debug window is still open when
    // it is taken.
    const Result r = RunProgram(dir, kOverlayScript + "screenshot " + shot + "\n", "--diagnostics --debug-log debug --scene Demo");
    ASSERT_EQ(r.code, 0) << r.out;
    // 540 x 960: the memory button's blue in the top right corner, the
    // window's first button green over the demo's panel.
    const auto button = lmtest::PngPixel(shot, 540 - 14 - 20, 14 + 24);
    // The sampled point is x 506, y 38. Comparing two channels with a margin leaves room for
    // shading: with red at 40, blue must be at least 101.
    EXPECT_GT(button[2], button[0] + 60) << "blue";
    const auto gcUnload = lmtest::PngPixel(shot, 270 - 150, 480 - 150);
    // The same margin test at x 120, y 330, this time green against red.
    EXPECT_GT(gcUnload[1], gcUnload[0] + 60) << "green";
#ifdef RT_DEV
    // One line is expected per tap in the script, with auto snapshot giving two. The newline after
    // "Gc" matters: without it the GcUnload line would satisfy the search even if the Gc tap had
    // logged nothing.
    for (const char* line : {"D MemoryUsage : OnClick", "D DebugMemoryTab : AutoSnapshot True",
                             "D DebugMemoryTab : AutoSnapshot False", "D DebugMemoryTab : AllocateHeap",
                             "D DebugMemoryTab : AllocateTexture", "D DebugMemoryTab : Unload",
                             "D DebugMemoryTab : GcUnload", "D DebugMemoryTab : Gc\n", "D DebugMemoryTab : Snapshot"})
        EXPECT_TRUE(Has(r.out, line)) << line << " in:\n" << r.out;
#else
    EXPECT_FALSE(Has(r.out, "DebugMemoryTab :")) << "a build without RT_DEV has no debug lines";
#endif
}

TEST(Diagnostics, TheDebugLinesFollowTheLevel) {
    lmtest::TempDir dir;
    // The levels here are those that must hold back debug lines; "debug" itself is covered by the
    // overlay test.
    for (const char* level : {"warning", "error", "none"}) {
        const Result r = RunProgram(dir, kOverlayScript, std::string("--diagnostics --scene Demo --debug-log ") + level);
        // The exit code comes first because a run that stopped early would also lack debug lines.
        // Code 0 means the overlay was tapped throughout and only its logging was silent.
        ASSERT_EQ(r.code, 0) << level << r.out;
        EXPECT_FALSE(Has(r.out, "DebugMemoryTab :")) << level << ":\n" << r.out;
    }
    const Result r = RunProgram(dir, kOverlayScript, "--diagnostics --scene Demo");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(Has(r.out, "DebugMemoryTab :")) << "none without the option";
}

TEST(Diagnostics, TheOverlayIsThereOnlyWhenAskedFor) {
    lmtest::TempDir dir;
    const Result r = RunProgram(dir, "tap MemoryToolCanvas/MemoryButton\n", "--scene Demo");
    // A tap on an object that doesn't exist ends the run with 5, and the message checked next ties
    // that code to the missing overlay button.
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(Has(r.out, "no object at 'MemoryToolCanvas/MemoryButton'")) << r.out;
    // Without a scene, too.
    EXPECT_EQ(RunProgram(dir, "seconds 1.1\nexpect-text MemoryToolCanvas/FPS FPS: 60.0\n", "--diagnostics").code, 0);
}

TEST(Diagnostics, ABadLevelPrintsTheUsage) {
    lmtest::TempDir dir;
    const Result r = RunProgram(dir, "frames 1\n", "--debug-log loud");
    // The level is refused with its own exit code, 2, distinct from the 5 of a script step that
    // finds no object.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.out, "--debug-log needs debug, warning, error or none")) << r.out;
    EXPECT_TRUE(Has(r.out, "usage: lettermaze")) << r.out;
}

TEST(Diagnostics, NoSecretOfTheConfigurationReachesTheLog) {
    lmtest::TempDir dir;
    // These values must match the ones in the configuration below. If one is changed in a single
    // place, the search looks for text that was never configured and passes for nothing. The two
    // URLs are represented by their path parts alone, so a log line that shortens the URL but
    // keeps that part is still caught.
    const char* secrets[] = {"levelhost-pass-7Hq2xZ", "hostpath-51de", "sheet-deploy-9KzQ", "adjust-play-3Fz9",
                             "adjust-ios-8Lk1", "adjust-huawei-2Wm5"};
    lmtest::WriteFile(dir / "config.json", R"({
        "Configs/ScriptablePaths": {
            "_serverPassPhrase": "levelhost-pass-7Hq2xZ",
            "_serverDefaultUrls": ["https://levels.example.net/hostpath-51de/"],
            "_danvikGoogleUrl": "https://sheets.example.net/macros/s/sheet-deploy-9KzQ/exec"
        },
        "AdjustKeys": {"GooglePlayKey": "adjust-play-3Fz9", "IosKey": "adjust-ios-8Lk1", "HuaweiKey": "adjust-huawei-2Wm5"}
    })");
    const Result r = RunProgram(dir, kOverlayScript, "--diagnostics --debug-log debug --scene Demo --config " + (dir / "config.json"));
    ASSERT_EQ(r.code, 0) << r.out;
#ifdef RT_DEV
    // Makes sure the most talkative level really was on; otherwise finding no secret would prove
    // little.
    ASSERT_TRUE(Has(r.out, "D DebugMemoryTab : Unload")) << "the debug lines are on";
#endif
    std::string written = r.out;
    const std::filesystem::path logs = dir / "d/logs";
    // Iterating a folder that doesn't exist would throw, so without logs only the program's output
    // is searched.
    if (std::filesystem::exists(logs))
        for (const auto& f : std::filesystem::recursive_directory_iterator(logs))
            if (f.is_regular_file()) written += lmtest::ReadFile(f.path().string());
    for (const char* secret : secrets) EXPECT_FALSE(Has(written, secret)) << secret;
}

}  // namespace
