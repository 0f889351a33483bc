/*
 * Starts a dbus-daemon as a child process and learns its address through a pipe. The constructor
 * does the whole start in order: write the configuration, fork, exec, then read one line before a
 * deadline. Each early return leaves _address empty and puts the reason in _why. The destructor
 * stops the child before the members, and with them the folder holding its socket, go away.
 */
#include "support/PrivateBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace lmtest {
namespace {
constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
constexpr int kStartTimeoutMs = 10000;

// With no servicedir element there is nothing for the bus to activate, and the wildcard policy
// lets a test claim whatever bus name it needs.
std::string Config(const std::string& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" + socket + "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}
}  // namespace

PrivateBus::PrivateBus() {
    if (::access(kDaemon, X_OK) != 0) {
        _why = std::string(kDaemon) + " is not installed";
        return;
    }
    const std::string config = _dir / "bus.conf";
    WriteFile(config, Config(_dir / "bus"));
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        _why = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const std::string configArg = "--config-file=" + config;
    const std::string logPath = _dir / "daemon.log";
    // Built before the fork so that the child allocates nothing between fork and exec. The
    // pointers borrow from configArg, which must stay alive until then. --nofork keeps the daemon
    // in the process that _pid names, so the destructor's signal reaches it.
    std::vector<char*> argv = {const_cast<char*>(kDaemon), const_cast<char*>(configArg.c_str()),
                               const_cast<char*>("--nofork"), const_cast<char*>("--nopidfile"),
                               const_cast<char*>("--print-address=3"), nullptr};
    _pid = ::fork();
    if (_pid == 0) {
        ::dup2(out[1], 3);  // dup2 clears close-on-exec on the copy
        const int devnull = ::open("/dev/null", O_RDWR);
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
        }
        if (log >= 0) ::dup2(log, STDERR_FILENO);
        ::execv(kDaemon, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (_pid < 0) {
        ::close(out[0]);
        _why = std::string("fork: ") + std::strerror(errno);
        return;
    }
    std::string line;
    // One deadline covers the whole loop: if the first piece arrives after 4000 ms, the next poll
    // waits at most 6000 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[256];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        // Zero means end of file: the write ends are closed, as when the daemon exits early.
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    const auto end = line.find('\n');
    if (end == std::string::npos || end == 0) {
        _why = "dbus-daemon did not report its address: " + ReadFile(logPath);
        return;
    }
    _address = line.substr(0, end);
}

PrivateBus::~PrivateBus() {
    // After a failed or skipped fork _pid is -1, and kill(-1) would signal every process this user
    // may signal.
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
}

}  // namespace lmtest
