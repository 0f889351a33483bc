#pragma once
// Runs the level-host packer for tests and decrypts its files with openssl.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TestEnv.h"
#include "tools/ToolTest.h"

namespace lmtest {

inline constexpr const char* kPass = "Zq4!x#7Lm@2pW9$e";

inline std::string Shipped(int n) {
    return SourceDir() + "/assets/StreamingAssets/levels/s/l_" + std::to_string(n) + ".dat";
}

// The fixture of the packer's tests.
class Levelpack : public ::testing::Test {
protected:
    CommandResult Pack(const std::string& args) { return RunTool("levelpack", args, dir); }
    std::optional<std::string> OpensslDecrypt(const std::string& file) {
        WriteFile(dir / "pass", std::string(kPass) + "\n");
        auto r = RunCommand("openssl enc -d -aes-256-cbc -md md5 -a -pass " + ShellQuote("file:" + (dir / "pass")) +
                            " -in " + ShellQuote(file) + " 2>/dev/null");
        if (r.exitCode != 0) return std::nullopt;
        return r.out;
    }
    std::string Err() { return ToolErrors(dir); }
    TempDir dir;
};

}  // namespace lmtest
