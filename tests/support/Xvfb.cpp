#include "support/Xvfb.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>

extern char** environ;

namespace lmtest {

Xvfb::Xvfb(const std::string& screen) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    // No reset when the last client leaves: a test's own short connections
    // would otherwise reset the server under a program that is connecting.
    const char* argv[] = {"Xvfb",   "-displayfd", fd.c_str(), "-nolisten",    "tcp",
                          "-noreset", "-screen",  "0",        screen.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The number and a newline once it listens; end of file when it gave up.
    std::string digits;
    char c = 0;
    while (_pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') digits.push_back(c);
    ::close(fds[0]);
    const bool number = !digits.empty() && std::isdigit(static_cast<unsigned char>(digits[0])) && c == '\n';
    if (number) _display = ":" + digits;
}

Xvfb::~Xvfb() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    ::waitpid(_pid, nullptr, 0);
}

std::unique_ptr<Xvfb> Xvfb::StartAny(const std::string& screen) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto server = std::make_unique<Xvfb>(screen);
        if (!server->Display().empty()) return server;
    }
    return nullptr;
}

}  // namespace lmtest
