/*
 * Checks a list of shipped file paths that answers whether a file is in it without looking at the
 * disk. Entries are kept relative to the streaming assets folder, and a queried path has that
 * folder stripped before it is compared, so full and relative forms match alike. SetPaths and
 * AddPaths strip on the way in, while an asset read from JSON stays as written until Edit is
 * called.
 */
#include <gtest/gtest.h>

#include "engine/io/AppFolders.h"
#include "game/level/EmbeddedPath.h"

namespace {

using lm::EmbeddedPath;

TEST(EmbeddedPath, AnswersForRelativeAndFullPaths) {
    const std::string root = engine::AppFolders::StreamingAssetsPath();
    EmbeddedPath asset;
    asset.SetPaths({root + "/levels/s/l_0.dat", "levels/s/l_1.dat"});
    EXPECT_EQ(asset.Paths(), (std::vector<std::string>{"levels/s/l_0.dat", "levels/s/l_1.dat"}));

    EXPECT_TRUE(asset.IsFileExist(root + "/levels/s/l_0.dat"));
    EXPECT_TRUE(asset.IsFileExist("levels/s/l_1.dat"));
    EXPECT_TRUE(asset.IsFileExist(root + "/" + root + "/levels/s/l_1.dat")) << "every occurrence is removed";
    EXPECT_FALSE(asset.IsFileExist(root + "/levels/s/l_2.dat"));
    // A leading slash without the folder before it is not stripped, so the path stays different
    // from the relative entry. The comparison is also case-sensitive.
    EXPECT_FALSE(asset.IsFileExist("/levels/s/l_0.dat"));
    EXPECT_FALSE(asset.IsFileExist(root + "levels/s/l_0.dat")) << "the folder must be followed by /";
    EXPECT_FALSE(asset.IsFileExist("levels/S/l_0.dat"));
}

TEST(EmbeddedPath, BuildTimeEdits) {
    const std::string root = engine::AppFolders::StreamingAssetsPath();
    EmbeddedPath asset;
    asset.AddPaths({"levels/s/l_0.dat"});
    asset.AddPaths({root + "/levels/s/l_1.dat"});
    EXPECT_EQ(asset.Paths(), (std::vector<std::string>{"levels/s/l_0.dat", "levels/s/l_1.dat"}));

    auto raw = EmbeddedPath::FromJson(engine::Json{{"_embeddedPath", {root + "/levels/s/l_5.dat", "a"}}});
    ASSERT_TRUE(raw);
    // An asset read as it is keeps its entries until Edit strips them.
    EXPECT_EQ(raw->Paths()[0], root + "/levels/s/l_5.dat");
    // Queries are stripped but the raw entry still has its folder, so the two cannot match before
    // Edit.
    EXPECT_FALSE(raw->IsFileExist("levels/s/l_5.dat"));
    raw->Edit();
    EXPECT_EQ(raw->Paths(), (std::vector<std::string>{"levels/s/l_5.dat", "a"}));
    EXPECT_TRUE(raw->IsFileExist(root + "/levels/s/l_5.dat"));

    asset.Clear();
    EXPECT_TRUE(asset.Paths().empty());
    EXPECT_FALSE(asset.IsFileExist("levels/s/l_0.dat"));
}

TEST(EmbeddedPath, AssetJson) {
    EmbeddedPath asset;
    asset.SetPaths({"levels/s/l_0.dat"});
    auto back = EmbeddedPath::FromJson(asset.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Paths(), asset.Paths());
    EXPECT_EQ(asset.ToJson().dump(), R"({"_embeddedPath":["levels/s/l_0.dat"]})");

    // A root that is not an object, a value that is not an array and entries that are not strings
    // are all refused. A missing key is not an error and gives an empty list.
    EXPECT_FALSE(EmbeddedPath::FromJson(engine::Json::array()));
    EXPECT_FALSE(EmbeddedPath::FromJson(engine::Json{{"_embeddedPath", "levels/s/l_0.dat"}}));
    EXPECT_FALSE(EmbeddedPath::FromJson(engine::Json{{"_embeddedPath", {1, 2}}}));
    auto none = EmbeddedPath::FromJson(engine::Json::object());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->Paths().empty());
}

}  // namespace
