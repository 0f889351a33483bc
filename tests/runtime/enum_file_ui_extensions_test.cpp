// Enumeration facts, folder creation on real files, and a graphic's alpha.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/NamedEnum.h"
#include "engine/core/Random.h"
#include "runtime/extensions/Enum.h"
#include "runtime/extensions/FileExtensions.h"
#include "runtime/extensions/UIExtensions.h"
#include "support/TestEnv.h"

namespace {
// Declared out of order, with a negative number and gaps, so neither the first and last member nor
// the count can pass for the minimum or maximum.
enum class Sparse { B = 7, A = -2, C = 40 };
struct Rgba {
    float r, g, b, a;
};
// Offers a colour to read and a setter, and counts the writes so that the test can see how often
// SetAlpha stores.
struct FakeGraphic {
    Rgba c{0.2f, 0.4f, 0.6f, 1.0f};
    int writes = 0;
    const Rgba& color() const { return c; }
    void SetColor(Rgba v) {
        c = v;
        ++writes;
    }
};
}  // namespace
LM_ENUM_NAMES(Sparse, B, A, C)

TEST(Enum, FactsOfTheDeclaredMembers) {
    EXPECT_EQ(lm::Enum<Sparse>::GetCount(), 3);
    EXPECT_EQ(lm::Enum<Sparse>::GetMax(), 40);
    EXPECT_EQ(lm::Enum<Sparse>::GetMin(), -2);
    // The fixed seed makes the draws repeatable. An even choice gives about 1000 of 3000 to each
    // member, so more than 850 leaves wide room for chance.
    engine::Random::Seed(1234);
    std::map<Sparse, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[lm::Enum<Sparse>::GetRandom()];
    ASSERT_EQ(seen.size(), 3u);  // only declared members, each of them
    for (const auto& [member, count] : seen) EXPECT_GT(count, 850) << static_cast<int>(member);
}

TEST(FileExtensions, CreatesMissingFoldersAndParents) {
    namespace fs = std::filesystem;
    lmtest::TempDir dir;
    const std::string deep = dir / "a/b/c";
    // A single call makes all three levels, a, b and c.
    EXPECT_TRUE(lm::FileExtensions::CreateDirectoryIfNull(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    // The file would be lost if the second call emptied or rebuilt the folder.
    lmtest::WriteFile(deep + "/keep.txt", "x");
    EXPECT_TRUE(lm::FileExtensions::CreateDirectoryIfNull(deep));  // present: left as it is
    EXPECT_EQ(lmtest::ReadFile(deep + "/keep.txt"), "x");
    // A file in the way is reported, not replaced.
    const std::string file = dir / "file";
    lmtest::WriteFile(file, "data");
    EXPECT_FALSE(lm::FileExtensions::CreateDirectoryIfNull(file));
    // A parent that is a file cannot hold a folder; this too comes back as false and not as an
    // exception.
    EXPECT_FALSE(lm::FileExtensions::CreateDirectoryIfNull(file + "/below"));
    EXPECT_EQ(lmtest::ReadFile(file), "data");
}

TEST(UIExtensions, SetAlphaKeepsTheColour) {
    FakeGraphic g;
    lm::UIExtensions::SetAlpha(g, 0.25f);
    // The colour is read, given its new alpha and written back in one call.
    EXPECT_EQ(g.writes, 1);
    EXPECT_FLOAT_EQ(g.c.a, 0.25f);
    EXPECT_FLOAT_EQ(g.c.r, 0.2f);
    EXPECT_FLOAT_EQ(g.c.g, 0.4f);
    EXPECT_FLOAT_EQ(g.c.b, 0.6f);
    FakeGraphic* none = nullptr;
    // A null pointer is accepted and does nothing; the next line takes the same pointer form with
    // a real graphic.
    lm::UIExtensions::SetAlpha(none, 0.5f);
    lm::UIExtensions::SetAlpha(&g, 0.0f);
    EXPECT_FLOAT_EQ(g.c.a, 0.0f);
}
