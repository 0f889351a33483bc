#pragma once
// A private X server for tests that need a real one (package xvfb).

#include <sys/types.h>

#include <memory>
#include <string>

namespace lmtest {

// Xvfb on a display number it picks itself, ready once it has written that
// number. The server picks: display numbers are shared with servers this
// machine runs elsewhere, even ones whose lock files this process cannot see,
// and with other tests starting servers at the same moment.
class Xvfb {
public:
    explicit Xvfb(const std::string& screen = "640x480x24");
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    // ":N", or empty when the server did not start.
    const std::string& Display() const { return _display; }

    // A started server, or null when none started.
    static std::unique_ptr<Xvfb> StartAny(const std::string& screen = "640x480x24");

private:
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace lmtest
