// The program run headless over the windows scene by a script: a dimmed
// pop-up that takes the taps meant for the counter below, the oops window
// closed by each of its buttons, a pop-up over a screen, CloseAll, and the
// white overlay; the stack's status line checked at each step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <string>

#include "support/TestEnv.h"

namespace wstest {

// Runs the built program headless in a child process and judges it from outside. Each test builds
// a script as text; RunScript writes it to the test's temp directory, waits for the program to end
// and hands back its exit code and stderr in a Result. The window checks sit in the script itself,
// so for those the C++ side looks at the exit code, with stderr as the failure message. PngPixel
// then samples screenshots that the script had the program save, so it has to come after the run.
struct Result {
    int code = -1;
    std::string err;
};

// Blocks until the program ends. Its stdout is thrown away; stderr goes to a file in the same
// directory, so that it can be returned with the exit code.
Result RunScript(const lmtest::TempDir& dir, const std::string& script) {
    lmtest::WriteFile(dir / "s.txt", script);
    const std::string cmd = std::string(LM_BINARY_DIR) + "/lettermaze --headless --scene Windows --data-dir " +
                            (dir / "d") + " --script " + (dir / "s.txt") + " >/dev/null 2>" + (dir / "err.txt");
    const int status = std::system(cmd.c_str());
    // std::system gives a wait status, not the exit code: on Linux, exit code 1 arrives as 256,
    // and WEXITSTATUS turns it back into 1. A status that is no normal exit becomes -1, which no
    // check for 0 accepts.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, lmtest::ReadFile(dir / "err.txt")};
}

// Returns red, green and blue as 0 to 255, or -1 in all three if the image can't be loaded.
// Nothing checks x and y, so they must lie inside the image.
std::array<int, 3> PngPixel(const std::string& path, int x, int y) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return {-1, -1, -1};
    // One fixed 32-bit format lets the code below read a pixel the same way whatever depth or
    // palette the PNG was stored with.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    // The pitch is the row length in bytes and may include padding, so the index uses pitch / 4
    // rather than the width. With a pitch of 2160 a row is 540 values, and (20, 640) is at 640 *
    // 540 + 20 = 345620.
    const Uint32 v = static_cast<const Uint32*>(rgb->pixels)[y * (rgb->pitch / 4) + x];
    SDL_FreeSurface(rgb);
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

TEST(WindowsScene, WindowsOpenStackDimAndCloseUnderAScript) {
    lmtest::TempDir dir;
    const std::string dimmed = dir / "dimmed.png", clear = dir / "clear.png";
    const std::string popup = "WindowsManager/Canvas/TestPopupWindow";
    const std::string oops = "WindowsManager/Canvas/OopsWindow";
    // The steps share one running program, so the tap count carries over: 0 under the pop-up, then
    // 1, 2 and 3 as each obstacle goes. The waits matter too: after TryAgain the status line
    // clears at once, while the event text is expected only 0.6 s later.
    const std::string script =
        "expect-text Canvas/Status no windows\n"
        "screenshot " + clear + "\n"
        "# a dimmed pop-up takes the taps below it\n"
        "tap Panel/OpenPopup\n"
        "expect-text Canvas/Status TestPopupWindow 12; shadow 11\n"
        "seconds 0.6\n"
        "tap Canvas/Counter\n"
        "expect-text Canvas/Counter Taps: 0\n"
        "screenshot " + dimmed + "\n"
        "tap " + popup + "/Panel/Close\n"
        "expect-text Canvas/Status no windows\n"
        "seconds 0.6\n"
        "tap Canvas/Counter\n"
        "expect-text Canvas/Counter Taps: 1\n"
        "# the oops window by each of its buttons\n"
        "tap Panel/OpenOops\n"
        "seconds 0.6\n"
        "expect-text Canvas/Status OopsWindow 12; shadow 11\n"
        "tap " + oops + "/Panel/TryAgain\n"
        "expect-text Canvas/Status no windows\n"
        "expect-text Canvas/Event \n"
        "seconds 0.6\n"
        "expect-text Canvas/Event Oops: try again\n"
        "tap Panel/OpenOops\n"
        "seconds 0.6\n"
        "tap " + oops + "/Panel/Close\n"
        "seconds 0.6\n"
        "expect-text Canvas/Event Oops: closed\n"
        "# a pop-up over a screen, then everything closed\n"
        "tap Panel/OpenScreen\n"
        "seconds 0.4\n"
        "tap Panel/OpenPopup\n"
        "expect-text Canvas/Status TestPopupWindow 14, TestScreenWindow 12; shadow 13\n"
        "tap Panel/ClosePopup\n"
        "expect-text Canvas/Status TestScreenWindow 12; shadow 13\n"
        "tap Panel/OpenPopup\n"
        "seconds 0.6\n"
        "tap Panel/CloseAll\n"
        "expect-text Canvas/Status no windows\n"
        "seconds 1\n"
        "tap Canvas/Counter\n"
        "expect-text Canvas/Counter Taps: 2\n"
        "# the white overlay swallows taps while it is shown\n"
        "tap Panel/ShowOverlay\n"
        "seconds 0.4\n"
        "tap Canvas/Counter\n"
        "expect-text Canvas/Counter Taps: 2\n"
        "tap Panel/HideOverlay\n"
        "seconds 0.4\n"
        "tap Canvas/Counter\n"
        "expect-text Canvas/Counter Taps: 3\n"
        "tap Panel/CloseTop\n"
        "expect-text Canvas/Status no windows\n";
    const Result r = RunScript(dir, script);
    ASSERT_EQ(r.code, 0) << r.err;

    // 540 x 960 pixels. Outside the pop-up the scene is dimmed to about 30 %;
    // the pop-up's panel is not.
    const auto before = PngPixel(clear, 20, 640);
    // A channel of 200 in the clear shot should come out near 60 here, and 54 to 66 passes.
    const auto after = PngPixel(dimmed, 20, 640);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(after[ch], before[ch] * 0.3, 6) << ch;
    const auto panel = PngPixel(dimmed, 70, 630);
    EXPECT_GT(panel[0], 240);
    EXPECT_GT(panel[2], 240);
}

// Three windows open at once take orders 12, 14 and 16, listed from the top down, with the single
// shadow at 15, just under the topmost. CloseTop then removes only the rate-us window and leaves
// the other two for CloseAll.
TEST(WindowsScene, TheLoadingLevelLoaderAndRateUsWindowsStackAndClose) {
    lmtest::TempDir dir;
    const std::string script =
        "tap Panel/OpenLoading\n"
        "seconds 0.6\n"
        "expect-text Canvas/Status LoadingWindow 12; shadow 11\n"
        "tap Panel/OpenLevelLoader\n"
        "tap Panel/OpenRateUs\n"
        "expect-text Canvas/Status RateUsWindow 16, LevelLoaderWindow 14, LoadingWindow 12; shadow 15\n"
        "tap Panel/CloseTop\n"
        "seconds 0.6\n"
        "expect-text Canvas/Event Rate us: closed\n"
        "tap Panel/CloseAll\n"
        "seconds 1\n"
        "expect-text Canvas/Status no windows\n";
    const Result r = RunScript(dir, script);
    EXPECT_EQ(r.code, 0) << r.err;
    // Looks at stderr as well, since a run can log an error and still exit with 0.
    EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;
}

}  // namespace wstest
