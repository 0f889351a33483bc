#pragma once
// Runs the built program headless over a script, as a player's session would
// run: its exit code and what it wrote to stderr (PngPixel of TestEnv.h reads
// the screenshots it writes).

#include <string>

#include "support/TestEnv.h"

namespace lmtest {

struct ScriptResult {
    int code = -1;
    std::string err;
};

// Writes the script to <dir>/s.txt and runs `lettermaze --headless` on it
// with the data folder <dir>/d and the given options; environment, when
// given, stands before the command ("PATH=... ").
ScriptResult RunHeadlessScript(const TempDir& dir, const std::string& script, const std::string& options,
                               const std::string& environment = {});

}  // namespace lmtest
