// The level-host packer: the real openssl command decrypts every level it
// packed back to the file it was made from.

#include "tools/Levelpack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/json/Json.h"
#include "game/level/LevelCheck.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;
using namespace lmtest;

// Packs the whole shipped folder with the phrase read from a file, then decrypts each packed level
// and compares it byte for byte with its source.
TEST_F(Levelpack, OpensslDecryptsEveryShippedLevelBack) {
    const std::string levels = lmtest::SourceDir() + "/assets/StreamingAssets/levels/s";
    const std::string out = dir / "host";
    // The trailing newline is that of an ordinary text file; the phrase itself is kPass without
    // it.
    lmtest::WriteFile(dir / "phrase.txt", std::string(kPass) + "\n");
    ASSERT_EQ(Pack("--levels " + ShellQuote(levels) + " --out " + ShellQuote(out) + " --pass-file " +
                   ShellQuote(dir / "phrase.txt"))
                  .exitCode,
              0)
        << Err();
    EXPECT_EQ(engine::ParseJson(lmtest::ReadFile(out + "/db/servers")), engine::Json::array())
        << "without --hosts the game keeps its hosts";
    int count = 0;
    // The loop stops at the first number without a shipped file, so a missing level would end it
    // early without a failure here.
    for (int n = 0; fs::exists(Shipped(n)); ++n, ++count) {
        // No shipped level is looped, so level N is expected as N.
        const std::string file = out + "/db/themegroup/s/" + std::to_string(n) + "/" + std::to_string(n);
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(OpensslDecrypt(file), lmtest::ReadFile(Shipped(n))) << n;
    }
    // Guards against a loop that found few or no levels and so passed without comparing much.
    EXPECT_GE(count, 60);
}

TEST_F(Levelpack, RefusesWhatItCannotPack) {
    // Levels 0 and 2 without 1 make the smallest gap inside a numbering.
    const std::string gap = dir / "gap";
    lmtest::WriteFile(gap + "/l_0.dat", lmtest::ReadFile(Shipped(0)));
    lmtest::WriteFile(gap + "/l_2.dat", lmtest::ReadFile(Shipped(2)));
    const std::string broken = dir / "broken";
    lmtest::WriteFile(broken + "/l_0.dat", lmtest::ReadFile(Shipped(0)));
    std::string bad = lmtest::ReadFile(Shipped(1));
    // The searched text is 10 characters long, so this overwrites the first letter of the first
    // word. The JSON still parses, but the word no longer matches its cells, and the failure comes
    // from the level check.
    bad[bad.find("\"words\":[\"") + 10] = '#';
    lmtest::WriteFile(broken + "/l_1.dat", bad);
    const std::string good = lmtest::SourceDir() + "/assets/StreamingAssets/levels/s";
    const std::string out = " --out " + ShellQuote(dir / "host");
    const std::string pass = " --pass " + ShellQuote(kPass);
    // Each case gives a label, the arguments, the exit code and a piece of the error text. Code 2
    // stands for a bad command line, code 1 for levels that cannot be read or packed.
    const std::vector<Refusal> cases = {
        {"no pass phrase", "--levels " + ShellQuote(good) + out, 2, "pass phrase"},
        {"two pass phrases", "--levels " + ShellQuote(good) + out + pass + " --pass-file x", 2, "exactly one"},
        {"an empty pass phrase", "--levels " + ShellQuote(good) + out + " --pass ''", 2, "empty"},
        {"a gap in the numbering", "--levels " + ShellQuote(gap) + out + pass, 1, "level 1 is missing"},
        {"a level that fails the check", "--levels " + ShellQuote(broken) + out + pass, 1, "l_1.dat"},
        {"no levels", "--levels " + ShellQuote(dir / "none") + out + pass, 1, "cannot read"},
        {"a host that is not a URL", "--levels " + ShellQuote(good) + out + pass + " --hosts ftp://x/", 2,
         "not an http"},
        {"a group that is a path", "--levels " + ShellQuote(good) + out + pass + " --group ../../etc", 2,
         "bad --group"},
    };
    for (const auto& c : cases) {
        const CommandResult result = Pack(c.args);
        ExpectRefused(c, result, Err());
        // Checked for all cases, including those that fail after the phrase has been taken from
        // the command line.
        EXPECT_EQ(Err().find(kPass), std::string::npos) << "the pass phrase is never printed";
    }
    // All cases share this output folder, so one check after the loop shows that no refusal left
    // anything behind, not even the one that met a good level 0 before the broken level 1.
    EXPECT_FALSE(fs::exists(dir / "host"));
}

}  // namespace
