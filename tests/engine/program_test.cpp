// The program itself: exit codes of its command line and a headless run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "support/TestEnv.h"

namespace {
// Runs the built program through the shell with its output thrown away. The status of std::system
// is decoded first: a normal end gives the exit code, an end by signal gives -1, which can't match
// an expected 0 or 2.
int RunProgram(const std::string& args) {
    std::string cmd = std::string(LM_BINARY_DIR) + "/lettermaze " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(Program, HeadlessRunExitsCleanlyAndMakesItsDataFolder) {
    lmtest::TempDir dir;
    EXPECT_EQ(RunProgram("--headless --frames 5 --data-dir " + (dir / "d")), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "d"));
}

TEST(Program, BadArgumentsPrintUsageAndExit2) {
    EXPECT_EQ(RunProgram("--no-such-option"), 2);
    EXPECT_EQ(RunProgram("--headless --frames x"), 2);
    lmtest::TempDir dir;
    lmtest::WriteFile(dir / "bad.json", "[1]");
    // The file is well-formed JSON, but its top level is an array.
    EXPECT_EQ(RunProgram("--headless --frames 1 --data-dir " + (dir / "d") + " --config " + (dir / "bad.json")), 2);
}
