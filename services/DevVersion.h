#pragma once
// The build number of the installed program, as text: the version code the
// device bridge reports (on the desktop the program's own version, compiled
// in from the build's project version as major*10000 + minor*100 + patch).
// Read at the first use and kept. Nothing in the game reads it.

#include <string>

#include "engine/core/Object.h"

namespace lm {

class DevVersion : public engine::Component {
public:
    const std::string& Version();

private:
    std::string _version;
};

}  // namespace lm
