#pragma once
// Runs the project's command-line tools for tests: the program from the
// build folder, its output and errors kept in a test folder, and the table
// form of the command lines a tool refuses.

#include <gtest/gtest.h>

#include <string>

#include "support/TestEnv.h"
#include "tools/RunCommand.h"

namespace lmtest {

// Runs the tool with the arguments (from workDir when given); standard
// output goes to dir/out.txt, errors to dir/err.txt.
inline CommandResult RunTool(const std::string& tool, const std::string& args, const TempDir& dir,
                             const std::string& workDir = {}) {
    const std::string cd = workDir.empty() ? std::string() : "cd " + ShellQuote(workDir) + " && ";
    return RunCommand(cd + ShellQuote(std::string(LM_BINARY_DIR) + "/" + tool) + " " + args + " >" +
                      ShellQuote(dir / "out.txt") + " 2>" + ShellQuote(dir / "err.txt"));
}
inline std::string ToolErrors(const TempDir& dir) { return ReadFile(dir / "err.txt"); }

// A command line the tool refuses, with its exit code and a part of its error text.
struct Refusal {
    const char* what;
    std::string args;
    int exitCode;
    const char* message;
};

inline void ExpectRefused(const Refusal& c, const CommandResult& result, const std::string& errors) {
    EXPECT_EQ(result.exitCode, c.exitCode) << c.what;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << ": " << errors;
}

}  // namespace lmtest
