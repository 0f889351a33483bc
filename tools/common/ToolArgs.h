#pragma once
// What the command-line tools share: the walk over "--option value" pairs
// with the tool's usage and failure messages, whole-file text reads and
// writes, and the test of a level-group name. Header only: a folder under
// tools/ without .cpp files makes no program.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

namespace lm::tools {

class ToolArgs {
public:
    // usage: the option synopsis that follows "usage: " (lines after the first indented by the caller).
    ToolArgs(std::string program, std::string usage) : _program(std::move(program)), _usage(std::move(usage)) {}

    // "<program>: <problem>" and the usage on standard error; gives the exit code 2.
    int Usage(const std::string& problem) const {
        std::cerr << _program << ": " << problem << "\n"
                  << "usage: " << _usage << "\n";
        return 2;
    }
    // "<program>: <problem>" on standard error; gives the exit code 1.
    int Fail(const std::string& problem) const {
        std::cerr << _program << ": " << problem << "\n";
        return 1;
    }

    // Calls handle(option, value) for every pair of arguments; handle gives 0
    // to go on or an exit code to stop with. Gives 0 when all were handled,
    // else the exit code (a last option without a value is a usage error).
    template <typename Handle>
    int ForEachOption(int argc, char** argv, Handle&& handle) const {
        for (int i = 1; i < argc; ++i) {
            const std::string option = argv[i];
            if (i + 1 >= argc) return Usage("missing value for " + option);
            const std::string value = argv[++i];
            if (const int code = handle(option, value)) return code;
        }
        return 0;
    }

private:
    std::string _program;
    std::string _usage;
};

// The whole file as bytes; false when it cannot be opened or read.
inline bool ReadText(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// Replaces the file with text, creating its folders; false when that fails.
inline bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// A level group names one folder: letters, digits, '_' and '-' only.
inline bool IsGroupName(const std::string& group) { return std::regex_match(group, std::regex("[A-Za-z0-9_-]+")); }

}  // namespace lm::tools
