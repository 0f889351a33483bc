// A frame's window events under a real X server (a private Xvfb): once the
// screen is quiet, a frame asks neither the server nor SDL's queue, yet an
// event queued by the program itself or by another thread is taken at once.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/input/WindowEvents.h"

extern char** environ;

namespace {

// Xvfb on a given display, ready when it has written the number. Display
// numbers are shared with servers this machine runs elsewhere (even ones whose
// lock files this process cannot see), so callers try a few.
class Xvfb {
public:
    explicit Xvfb(int number) {
        const std::string digits = std::to_string(number);
        const std::string display = std::string(":").append(digits);
        const std::string lock = std::string("/tmp/.X").append(digits).append("-lock");
        if (::access(lock.c_str(), F_OK) == 0) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",      display.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp",
                              "-screen",   "0",             "640x480x24", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char buffer[16] = {};
        const ssize_t n = _pid > 0 ? ::read(fds[0], buffer, sizeof buffer - 1) : -1;
        ::close(fds[0]);
        if (n > 0 && std::atoi(buffer) == number) _display = display;
    }
    ~Xvfb() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
    const std::string& Display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

void PushUser(Sint32 code) {
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    user.user.code = code;
    ASSERT_EQ(SDL_PushEvent(&user), 1);
}

TEST(WindowEventsX11, AQuietFrameReadsNothingButTakesWhatIsQueuedMeanwhile) {
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    std::unique_ptr<Xvfb> server;
    for (int attempt = 0; attempt < 8 && !server; ++attempt) {
        server = std::make_unique<Xvfb>(150 + (::getpid() + attempt * 7) % 100);
        if (!server->Display().empty()) {
            ::setenv("DISPLAY", server->Display().c_str(), 1);
            if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) break;
        }
        server.reset();
    }
    ASSERT_TRUE(server) << "no private Xvfb (package xvfb) SDL could use: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 100, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        engine::input::WindowEvents events(window);
        SDL_Event e;
        // Frames, half a second apart, until one reads nothing and gets nothing.
        auto quiet = [&] {
            for (int frame = 0; frame < 10; ++frame) {
                const auto reads = events.Reads();
                int got = 0;
                while (events.Poll(e)) ++got;
                if (got == 0 && events.Reads() == reads) return true;
                events.WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(550));
            }
            return false;
        };
        struct Case {
            const char* name;
            bool otherThread;
            Sint32 code;
        };
        for (const Case c : {Case{"queued by another thread", true, 8}, Case{"queued by the program", false, 7}}) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(quiet()) << "the screen never became quiet";
            const auto reads = events.Reads();
            EXPECT_FALSE(events.Poll(e));
            if (c.otherThread)
                std::thread([&c] { PushUser(c.code); }).join();
            else
                PushUser(c.code);
            ASSERT_TRUE(events.Poll(e));
            EXPECT_EQ(e.type, SDL_USEREVENT);
            EXPECT_EQ(e.user.code, c.code);
            EXPECT_FALSE(events.Poll(e));
            EXPECT_EQ(events.Reads(), reads) << "taken without asking the server";
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace
