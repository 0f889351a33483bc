// The level generator as a program: its committed output is what it makes
// from the committed lists and seed, and other seeds still make sound levels.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/json/Json.h"
#include "game/level/LevelCheck.h"
#include "support/TestEnv.h"
#include "tools/ToolTest.h"

namespace {

namespace fs = std::filesystem;
using lmtest::ShellQuote;

// Runs levelgen from the source tree (its default lists) with extra arguments.
lmtest::CommandResult Levelgen(const std::string& args, const lmtest::TempDir& dir) {
    // The tool starts in the source folder, so paths in args must be absolute to reach the test's
    // folder.
    return lmtest::RunTool("levelgen", args, dir, lmtest::SourceDir());
}

std::vector<std::string> LevelFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so names are sorted before lists are compared. The
    // order is by text, with l_10.dat before l_2.dat.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Levelgen, CommittedLevelsAreItsOutput) {
    lmtest::TempDir dir;
    // Output goes to the temporary folder, which leaves the committed files untouched as the
    // reference.
    auto r = Levelgen("--assets " + ShellQuote(dir / "assets"), dir);
    ASSERT_EQ(r.exitCode, 0) << lmtest::ToolErrors(dir);

    const std::string shipped = lmtest::SourceDir() + "/assets/StreamingAssets/levels/s";
    const std::string made = dir / "assets/StreamingAssets/levels/s";
    const auto names = LevelFiles(shipped);
    // The name lists must match first: the loop below visits shipped names only, so it would miss
    // an extra generated file.
    ASSERT_EQ(LevelFiles(made), names);
    for (const auto& name : names)
        EXPECT_EQ(lmtest::ReadFile(made + "/" + name), lmtest::ReadFile(shipped + "/" + name))
            << name << " differs: run levelgen from the source folder and commit its output";
    EXPECT_EQ(lmtest::ReadFile(dir / "assets/Resources/Configs/EmbeddedPath.json"),
              lmtest::ReadFile(lmtest::SourceDir() + "/assets/Resources/Configs/EmbeddedPath.json"));

    auto config = engine::ParseJson(lmtest::ReadFile(dir / "assets/Resources/StreamingConfig.json"));
    ASSERT_TRUE(config);
    // The dictionary holds one entry per level file.
    EXPECT_EQ((*config)["_embeddedPathDictionary"].size(), names.size());
    EXPECT_EQ((*config)["_embeddedPathDictionary"]["levels/s/l_0.dat"], 0);
}

TEST(Levelgen, LongerRunsExtendTheShippedSeriesAndShorterRunsDropStaleFiles) {
    lmtest::TempDir dir;
    const std::string assets = dir / "assets";
    // The run makes two levels more than the 60 compared with the shipped ones, under another
    // group name. Equal texts for the first 60 show that neither the count nor the group changes a
    // level's content.
    ASSERT_EQ(Levelgen("--assets " + ShellQuote(assets) + " --group t --count 62", dir).exitCode, 0)
        << lmtest::ToolErrors(dir);
    const std::string folder = assets + "/StreamingAssets/levels/t";
    const std::string shipped = lmtest::SourceDir() + "/assets/StreamingAssets/levels/s";
    ASSERT_EQ(LevelFiles(folder).size(), 62u);
    for (int n = 0; n < 62; ++n) {
        const std::string name = "/l_" + std::to_string(n) + ".dat";
        const std::string text = lmtest::ReadFile(folder + name);
        // Levels 60 and 61 have no shipped text to compare with, so they are parsed and their
        // properties checked instead.
        if (n < 60) {
            EXPECT_EQ(text, lmtest::ReadFile(shipped + name)) << n;
            continue;
        }
        auto model = lm::LevelCheck::FromText(text, "generated");
        ASSERT_TRUE(model) << n;
        // The key grows with the level number: level 60 has 1700000000060.
        EXPECT_EQ(model->Key, 1700000000000 + n);
        EXPECT_EQ(model->level.SizeX(), 10);
        EXPECT_EQ(model->level.words.size(), 10u);
    }

    // Reuses the folder that now holds 62 files, so l_3.dat to l_61.dat are stale and must be gone
    // afterwards.
    ASSERT_EQ(Levelgen("--assets " + ShellQuote(assets) + " --group t --count 3 --seed 99", dir).exitCode, 0);
    EXPECT_EQ(LevelFiles(folder), (std::vector<std::string>{"l_0.dat", "l_1.dat", "l_2.dat"}));
    auto config = engine::ParseJson(lmtest::ReadFile(assets + "/Resources/StreamingConfig.json"));
    ASSERT_TRUE(config);
    // Three entries and not 62: the configuration follows the shorter run too.
    EXPECT_EQ((*config)["_embeddedPathDictionary"].size(), 3u);
    const std::string other = lmtest::ReadFile(folder + "/l_0.dat");
    EXPECT_TRUE(lm::LevelCheck::FromText(other, "seed 99"));
    EXPECT_NE(other, lmtest::ReadFile(shipped + "/l_0.dat")) << "another seed makes other levels";
}

TEST(Levelgen, AStaleFileWhoseNumberIsTooLargeIsLeftWithAWarning) {
    lmtest::TempDir dir;
    const std::string folder = dir / "assets/StreamingAssets/levels/t";
    // Thirty digits do not fit a 64-bit integer, so this name matches the pattern of a level file
    // but its number cannot be converted.
    const std::string huge = folder + "/l_123456789012345678901234567890.dat";
    lmtest::WriteFile(huge, "stale");
    // The contrast case: 7 is readable and beyond the count of 3, so this file is removed while
    // the huge one stays.
    lmtest::WriteFile(folder + "/l_7.dat", "stale");
    auto r = Levelgen("--assets " + ShellQuote(dir / "assets") + " --group t --count 3", dir);
    // The file left behind is only a warning; the run still succeeds.
    ASSERT_EQ(r.exitCode, 0) << lmtest::ToolErrors(dir);
    EXPECT_NE(lmtest::ToolErrors(dir).find("warning: " + huge), std::string::npos) << lmtest::ToolErrors(dir);
    EXPECT_TRUE(fs::exists(huge));
    EXPECT_FALSE(fs::exists(folder + "/l_7.dat"));
    EXPECT_TRUE(fs::exists(folder + "/l_2.dat"));
}

TEST(Levelgen, RefusesBadLists) {
    lmtest::TempDir dir;
    lmtest::WriteFile(dir / "bad-word.txt", "GLASS | You drink from it\n");
    lmtest::WriteFile(dir / "no-clue.txt", "APPLE |\n");
    // The two spellings differ in case, so the check for duplicates has to ignore case.
    lmtest::WriteFile(dir / "twice.txt", "APPLE | A fruit\napple | Again\n");
    lmtest::WriteFile(dir / "short-block.txt", "AB\n");
    // Exit code 1 goes with a list that was read but whose content is refused, 2 with a bad option
    // or an unreadable file. Cases that replace only one list use the default for the other.
    const std::vector<lmtest::Refusal> cases = {
        {"a word holding a blocked word", "--words " + ShellQuote(dir / "bad-word.txt"), 1, "GLASS"},
        {"a word without a clue", "--words " + ShellQuote(dir / "no-clue.txt"), 1, "no clue"},
        {"a word listed twice", "--words " + ShellQuote(dir / "twice.txt"), 1, "twice"},
        {"a blocked word of two letters", "--blocklist " + ShellQuote(dir / "short-block.txt"), 1, "3 or more"},
        {"a missing list", "--blocklist " + ShellQuote(dir / "none.txt"), 2, "cannot read"},
        {"an unknown option", "--colour red", 2, "unknown option"},
        {"a group that is a path", "--group ../x", 2, "bad --group"},
    };
    for (const auto& c : cases) {
        // Each run overwrites err.txt, so the errors checked belong to this case alone.
        auto r = Levelgen(c.args + " --assets " + ShellQuote(dir / "assets"), dir);
        lmtest::ExpectRefused(c, r, lmtest::ToolErrors(dir));
    }
    // All cases share this output folder, so its absence shows that none of the refused runs wrote
    // anything.
    EXPECT_FALSE(fs::exists(dir / "assets"));
}

}  // namespace
