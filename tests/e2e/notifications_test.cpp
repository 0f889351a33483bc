// The whole program and its links: the Notifications scene run by a script
// with a link on the command line, and two windowed starts on one data folder
// (SDL's dummy video driver), the second handing its link to the first.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/Json.h"
#include "support/TestEnv.h"

// Runs the real program with links on its command line and judges it by what it leaves behind: a
// scene dump, a log of notification calls, its stderr and the instance.sock file. Shell runs a
// start to its end, while WindowedGame keeps one alive in the background so that a later start can
// meet it. WaitFor bridges the gap between the processes by polling for a file or a log line.
// Starts that should meet share a data folder; starts that should not get different ones.
extern char** environ;

namespace {

const std::string kProgram = std::string(LM_BINARY_DIR) + "/lettermaze";
// Holds a space, ? and &, so the shell commands below put it in single quotes; unquoted, the &
// would cut the command in two.
const std::string kLink = "lettermaze://notification?key=notification_2&notification_time=2025-03-04 20:31:00Z";

// std::system gives a wait status, not an exit code. A command ended by a signal yields -1, which
// no exit code (0 to 255) can equal.
int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The texts of the dumped objects by path.
void Texts(const engine::Json& o, std::map<std::string, std::string>& out) {
    if (!o.is_object()) return;
    // Objects without a string text leave no entry, and a path met twice keeps the text found
    // last.
    if (o.contains("text") && o["text"].is_string()) out[o.value("path", "")] = o["text"].get<std::string>();
    if (o.contains("children") && o["children"].is_array())
        for (const auto& c : o["children"]) Texts(c, out);
}

TEST(NotificationsProgram, TheSceneShowsTheStartLinkAndPlansTheReminders) {
    lmtest::TempDir dir;
    lmtest::WriteFile(dir / "s.txt",
                      "expect-text Canvas/LastLink notification: key=notification_2, notification_time=2025-03-04 "
                      "20:31:00Z\n"
                      "expect-text Canvas/Plan No plan yet\n"
                      "seconds 5.2\n"
                      "frames 60\n"
                      "dump " + (dir / "dump.json") + "\n");
    const int code = Shell(kProgram + " --headless --seed 3 --data-dir " + (dir / "d") + " --scene Notifications --script " +
                           (dir / "s.txt") + " '" + kLink + "' >/dev/null 2>" + (dir / "err.txt"));
    ASSERT_EQ(code, 0) << lmtest::ReadFile(dir / "err.txt");

    auto dump = engine::ParseJson(lmtest::ReadFile(dir / "dump.json"));
    ASSERT_TRUE(dump.has_value());
    std::map<std::string, std::string> texts;
    for (const auto& scene : (*dump)["scenes"])
        for (const auto& root : scene["objects"]) Texts(root, texts);
    std::smatch m;
    const std::string plan = texts["Canvas/Plan"];
    // m points into plan, so the text needs a named string that outlives it. The pattern must
    // match the whole text and takes 41, 42 or 43 as the count.
    ASSERT_TRUE(std::regex_match(plan, m, std::regex(R"((4[123]) planned; first 400 at \d{4}-\d\d-\d\d \d\d:\d\d, notification_\d)")))
        << plan;
    const std::size_t planned = std::stoul(m[1]);

    // Headless: every call recorded, nothing shown on the desktop.
    std::size_t fired = 0;
    std::istringstream lines(lmtest::ReadFile(dir / "d/logs/notifications.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        auto record = engine::ParseJson(line);
        ASSERT_TRUE(record.has_value()) << line;
        if (record->value("call", "") == "FireNotification") {
            ++fired;
            // rfind with position 0 tests for a prefix only.
            EXPECT_EQ(record->value("uri", "").rfind("lettermaze://notification?key=notification_", 0), 0u);
        }
        EXPECT_NE(record->value("on_desktop", false), true);
    }
    // A slot already past at the start (at most the first) is not posted.
    EXPECT_GE(fired + 1, planned);
    // With 42 planned, 41 or 42 posts pass while 40 or 43 fail.
    EXPECT_LE(fired, planned);
}

// A windowed game in the background, its log in a file.
class WindowedGame {
public:
    WindowedGame(const std::string& dataDir, const std::string& log) {
        std::vector<std::string> args = {kProgram, "--data-dir", dataDir, "--scene", "Notifications"};
        // argv points into the strings of args, so args must not change between here and the
        // spawn.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // These calls change the test process's own environment, which environ then passes to the
        // child; they stay in force for its later starts too.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Nothing reaches the desktop of whoever runs the tests.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("XDG_RUNTIME_DIR");
        // posix_spawn returns its error number. After a failure _pid has no dependable value, so
        // it goes back to -1, which Running and the destructor read as no process.
        if (posix_spawn(&_pid, kProgram.c_str(), &files, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    // Covers a test that leaves early on a failed ASSERT, which would otherwise leave the game
    // running.
    ~WindowedGame() {
        if (_pid > 0) Stop();
    }
    // Ends it as a window manager's close would; its exit code.
    int Stop() {
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        // Marks the child as reaped. A second Stop would hand -1 to kill, which signals every
        // process the caller may signal, so callers check _pid first or stop once.
        _pid = -1;
        // A 0 here means the game handled SIGTERM and exited by itself; death by the signal gives
        // -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Running() const { return _pid > 0; }

private:
    pid_t _pid = -1;
};

// Polls every 20 ms on the steady clock, which changes of the wall clock don't move. The check
// after the loop catches a condition that came true during the last sleep.
bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

TEST(NotificationsProgram, ASecondWindowedStartHandsItsLinkToTheFirstAndEnds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the first game's report of the link is an info line, which this build leaves out";
#endif
    lmtest::TempDir dir;
    const std::string data = dir / "d";
    const std::string log = dir / "first.txt";
    WindowedGame first(data, log);
    ASSERT_TRUE(first.Running());
    // The socket file must be there before the second start, or that start would find nobody to
    // take its link.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(data + "/instance.sock"); })) << lmtest::ReadFile(log);

    const std::string env = "env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
    // timeout exits with 124 when it has to end the program, so a second start that stays open
    // fails the check for 0.
    EXPECT_EQ(Shell(env + "timeout 60 " + kProgram + " --data-dir " + data + " '" + kLink + "' >/dev/null 2>&1"), 0);
    const std::string shown = "last link: notification: key=notification_2, notification_time=2025-03-04 20:31:00Z";
    EXPECT_TRUE(WaitFor([&] { return lmtest::ReadFile(log).find(shown) != std::string::npos; }))
        << lmtest::ReadFile(log);

    // A start without a link only brings the first one up; a headless run neither sends nor listens.
    EXPECT_EQ(Shell(env + "timeout 60 " + kProgram + " --data-dir " + data + " >/dev/null 2>&1"), 0);
    EXPECT_EQ(Shell("timeout 60 " + kProgram + " --headless --frames 3 --data-dir " + data +
                    " 'lettermaze://notification?key=headless' >/dev/null 2>&1"),
              0);
    EXPECT_EQ(first.Stop(), 0);
    // Read after Stop, when the first game can write no more, so a late line cannot be missed.
    EXPECT_EQ(lmtest::ReadFile(log).find("key=headless"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data + "/instance.sock"));
}

// If one instance were shared across folders, b would hand over to a and its own socket would not
// appear.
TEST(NotificationsProgram, WindowedStartsOnTwoFoldersRunApart) {
    lmtest::TempDir dir;
    WindowedGame a(dir / "a", dir / "a.txt");
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / "a/instance.sock"); }));
    WindowedGame b(dir / "b", dir / "b.txt");
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / "b/instance.sock"); }));
    EXPECT_EQ(a.Stop(), 0);
    EXPECT_EQ(b.Stop(), 0);
}

}  // namespace
