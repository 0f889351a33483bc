/*
 * Checks where the engine keeps its folders and how it loads assets and overrides from them, using
 * real files in temporary folders. Configure sets process-wide paths that Resources then resolves
 * names against, so it has to run before a load. A name such as Configs/Paths stands for
 * Resources/Configs/Paths.json under the asset folder, and failures come back as empty results or
 * false.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using engine::AppFolders;
using engine::Resources;

TEST(AppFolders, DataFolderIsCreatedUserOnly) {
    lmtest::TempDir dir;
    const std::string data = dir / "nested/lettermaze";
    ASSERT_TRUE(AppFolders::Configure(data, dir.Path()));
    EXPECT_EQ(AppFolders::PersistentDataPath(), data);
    struct stat st {};
    ASSERT_EQ(stat(data.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: everything for the owner,
    // nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(AppFolders::ResourcesPath(), dir.Path() + "/Resources");
    EXPECT_EQ(AppFolders::StreamingAssetsPath(), dir.Path() + "/StreamingAssets");
}

TEST(AppFolders, DefaultFollowsXdgDataHome) {
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(AppFolders::DefaultDataDir(), "/tmp/xdg-test/lettermaze");
    // A relative value is passed over, and the path is built from HOME instead.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(AppFolders::DefaultDataDir(), "/home/someone/.local/share/lettermaze");
}

TEST(AppFolders, DataFolderThatCannotBeMadeIsReported) {
    lmtest::TempDir dir;
    lmtest::WriteFile(dir / "file", "x");  // a file where a folder should be: fails even as root
    EXPECT_FALSE(AppFolders::Configure(dir / "file/sub", dir.Path()));
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppFolders::Configure(dir / "data", dir.Path());
        // Overrides are static state, so those loaded by an earlier test would otherwise merge
        // into this one's assets.
        Resources::SetOverrides(engine::Json::object());
    }
    lmtest::TempDir dir;
};

TEST_F(ResourcesTest, LoadsJsonByNameAndReportsFailures) {
    lmtest::WriteFile(dir / "Resources/Configs/Paths.json", R"({"a": 1, "b": {"c": "x"}})");
    lmtest::WriteFile(dir / "Resources/Broken.json", "{not json");
    auto j = Resources::LoadJson("Configs/Paths");
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["a"], 1);
    EXPECT_FALSE(Resources::LoadJson("Missing"));
    EXPECT_FALSE(Resources::LoadJson("Broken"));
    EXPECT_FALSE(Resources::LoadJson("../outside"));
    // An absolute path is refused even though this file normally exists, so the failure does not
    // come from a missing file.
    EXPECT_FALSE(Resources::LoadText("/etc/passwd", ""));
}

TEST_F(ResourcesTest, FolderInPlaceOfAFileIsAFailure) {
    // On Linux a folder can be opened for reading like a file and fails only at the read, so a
    // successful open proves nothing.
    fs::create_directories(dir / "Resources/Odd.json");
    EXPECT_FALSE(Resources::LoadJson("Odd"));
    EXPECT_FALSE(Resources::Exists("Odd"));
}

TEST_F(ResourcesTest, OverridesMergeIntoAssets) {
    lmtest::WriteFile(dir / "Resources/Configs/Paths.json", R"({"a": 1, "b": {"c": "x", "d": 2}})");
    // The merge goes key by key: b.c changes from x to y, while a and b.d keep the asset's values.
    // OnlyHere has no asset file and loads from the override alone.
    lmtest::WriteFile(dir / "override.json", R"({"Configs/Paths": {"b": {"c": "y"}}, "OnlyHere": {"z": true}})");
    std::string error;
    ASSERT_TRUE(Resources::LoadOverridesFile(dir / "override.json", &error)) << error;
    auto j = Resources::LoadJson("Configs/Paths");
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["a"], 1);
    EXPECT_EQ((*j)["b"]["c"], "y");
    EXPECT_EQ((*j)["b"]["d"], 2);
    auto only = Resources::LoadJson("OnlyHere");
    ASSERT_TRUE(only);
    EXPECT_EQ((*only)["z"], true);
}

TEST_F(ResourcesTest, OverrideFileMustBeAJsonObject) {
    lmtest::WriteFile(dir / "list.json", "[1,2]");
    std::string error;
    EXPECT_FALSE(Resources::LoadOverridesFile(dir / "list.json", &error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);
    EXPECT_FALSE(Resources::LoadOverridesFile(dir / "none.json", &error));
}

TEST_F(ResourcesTest, AnOverrideNestedDeeperThanJsonMayBeIsRefused) {
    // Merged and copied, 16000 levels of arrays overflowed the stack.
    const std::size_t depth = 16000;
    // The root object and the 16000 arrays make 16001 levels, far above the limit of 512 named in
    // the error.
    lmtest::WriteFile(dir / "deep.json",
                      R"({"AdjustKeys": )" + std::string(depth, '[') + std::string(depth, ']') + "}");
    std::string error;
    EXPECT_FALSE(Resources::LoadOverridesFile(dir / "deep.json", &error));
    EXPECT_NE(error.find("nested at most 512 levels"), std::string::npos) << error;
    // A refused file leaves the overrides as SetUp set them.
    EXPECT_TRUE(Resources::Overrides().empty());
}
