#pragma once
// A D-Bus daemon of the test's own: its configuration and socket in a
// temporary folder, no service activation, gone with the object. Started()
// is false, with the reason, when dbus-daemon is missing or does not start.

#include <sys/types.h>

#include <string>

#include "support/TestEnv.h"

namespace lmtest {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool Started() const { return !_address.empty(); }
    const std::string& Address() const { return _address; }
    const std::string& Why() const { return _why; }

private:
    TempDir _dir;
    pid_t _pid = -1;
    std::string _address;
    std::string _why;
};

}  // namespace lmtest
