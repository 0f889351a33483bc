#pragma once
// A private X server for tests that need a real one (package xvfb).

#include <sys/types.h>

#include <memory>
#include <string>

namespace lmtest {

// Xvfb on a given display, ready when it has written the number. Display
// numbers are shared with servers this machine runs elsewhere (even ones whose
// lock files this process cannot see), so callers try a few.
class Xvfb {
public:
    explicit Xvfb(int number, const std::string& screen = "640x480x24");
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    // ":N", or empty when the server did not start.
    const std::string& Display() const { return _display; }

    // A server on one of a few display numbers derived from this process; null when none started.
    static std::unique_ptr<Xvfb> StartAny(const std::string& screen = "640x480x24");

private:
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace lmtest
