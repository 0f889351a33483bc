#pragma once
// Runs a shell command for tests that talk to real command-line peers
// (openssl, the project's own tools) and collects its standard output.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace lmtest {

struct CommandResult {
    int exitCode = -1;  // -1 when the command could not run or was killed
    std::string out;
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    return r;
}

// Single-quoted for the shell.
inline std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out.push_back(c);
    }
    return out + "'";
}

}  // namespace lmtest
