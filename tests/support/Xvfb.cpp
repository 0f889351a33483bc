#include "support/Xvfb.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

extern char** environ;

namespace lmtest {

Xvfb::Xvfb(int number, const std::string& screen) {
    const std::string digits = std::to_string(number);
    const std::string display = std::string(":").append(digits);
    const std::string lock = std::string("/tmp/.X").append(digits).append("-lock");
    if (::access(lock.c_str(), F_OK) == 0) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",    display.c_str(), "-displayfd",   fd.c_str(), "-nolisten", "tcp",
                          "-screen", "0",             screen.c_str(), nullptr};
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

Xvfb::~Xvfb() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    ::waitpid(_pid, nullptr, 0);
}

std::unique_ptr<Xvfb> Xvfb::StartAny(const std::string& screen) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        auto server = std::make_unique<Xvfb>(150 + (::getpid() + attempt * 7) % 100, screen);
        if (!server->Display().empty()) return server;
    }
    return nullptr;
}

}  // namespace lmtest
