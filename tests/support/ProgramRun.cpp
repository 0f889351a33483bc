/*
 * Builds one shell command from the folder, script and options, waits for it, and returns its exit
 * code with the captured errors.
 */
#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdlib>

namespace lmtest {

ScriptResult RunHeadlessScript(const TempDir& dir, const std::string& script, const std::string& options,
                               const std::string& environment) {
    WriteFile(dir / "s.txt", script);
    const std::string cmd = environment + std::string(LM_BINARY_DIR) + "/lettermaze --headless --data-dir " + (dir / "d") +
                            " --script " + (dir / "s.txt") + " " + options + " >/dev/null 2>" + (dir / "err.txt");
    const int status = std::system(cmd.c_str());
    // A shell that could not start or did not exit normally gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "err.txt")};
}

}  // namespace lmtest
