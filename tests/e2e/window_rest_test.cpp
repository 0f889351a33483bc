// The program in a window on a private X server: once the demo has nothing
// to run the loop rests (no wake-ups a frame), and a termination signal ends
// it at once all the same.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/TestEnv.h"
#include "support/Xvfb.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Voluntary context switches of a process so far (each wake from a sleep is one).
long Wakeups(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return -1;
}

// Whether a top-level window with this name is mapped on the display.
bool WindowShown(const std::string& display, const char* name) {
    ::Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            char* title = nullptr;
            XWindowAttributes a;
            if (XFetchName(d, children[i], &title) && title) {
                found = std::string(title) == name && XGetWindowAttributes(d, children[i], &a) &&
                        a.map_state == IsViewable;
                XFree(title);
            }
        }
        if (children) XFree(children);
    }
    XCloseDisplay(d);
    return found;
}

// Waits, up to `bound`, for the child to end; its exit code, or -1.
int WaitExit(pid_t pid, std::chrono::seconds bound) {
    const auto until = Clock::now() + bound;
    while (Clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -2;
}

TEST(WindowRest, TheIdleDemoRestsAndATerminationSignalEndsItAtOnce) {
    auto server = lmtest::Xvfb::StartAny("600x1000x24");
    ASSERT_TRUE(server) << "no private Xvfb (package xvfb)";
    lmtest::TempDir dir;
    const std::string program = std::string(LM_BINARY_DIR) + "/lettermaze";
    const std::string data = dir / "d";
    const char* argv[] = {program.c_str(), "--scene", "Demo", "--data-dir", data.c_str(), nullptr};
    const std::string displayVar = "DISPLAY=" + server->Display();
    const std::string home = "HOME=" + dir.Path();
    // Under the leak checker: SDL's X11 driver opens a D-Bus connection libdbus keeps for the process.
    lmtest::WriteFile(dir / "leaks.txt", "leak:libdbus-1.so\n");
    const std::string leaks = "LSAN_OPTIONS=suppressions=" + (dir / "leaks.txt");
    const char* envp[] = {displayVar.c_str(),       home.c_str(),         leaks.c_str(),
                          "SDL_AUDIODRIVER=dummy", "PATH=/usr/bin:/bin", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string errors = dir / "err.txt";
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv),
                          const_cast<char**>(envp)),
              0);
    posix_spawn_file_actions_destroy(&actions);

    // Bounded waits on another process: the window, then a half second with
    // hardly a wake-up (a loop drawing 60 frames a second has 30).
    const auto until = Clock::now() + std::chrono::seconds(20);
    bool shown = false;
    while (!shown && Clock::now() < until) {
        shown = WindowShown(server->Display(), "Lettermaze");
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(shown) << "no window; the program printed:\n" << lmtest::ReadFile(errors);
    long quietest = -1;
    while (shown && Clock::now() < until) {
        const long before = Wakeups(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const long woken = Wakeups(pid) - before;
        if (quietest < 0 || woken < quietest) quietest = woken;
        if (woken < 5) break;
    }
    EXPECT_GE(quietest, 0);
    EXPECT_LT(quietest, 5) << "the idle loop kept waking";

    ::kill(pid, SIGTERM);
    const int code = WaitExit(pid, std::chrono::seconds(5));
    if (code == -2) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(code, 0) << "-2: still running 5 s after the signal\n" << lmtest::ReadFile(errors);
}

}  // namespace
