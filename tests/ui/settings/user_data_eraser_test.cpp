// Emptying a data folder: folders that must never be emptied (empty, "/",
// the home folder, also reached through a link or "..") are refused with
// nothing deleted; links go as links; the files named to keep stay; a
// folder that does not exist is nothing to do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestEnv.h"
#include "ui/settings/UserDataEraser.h"

namespace {

namespace fs = std::filesystem;
using lm::UserDataEraser;

// $HOME pointed at a folder of the test's while it lives.
class FakeHome {
public:
    // Remembers the old HOME before overwriting it. The value is copied into a string because the
    // pointer from getenv may no longer be valid after setenv.
    explicit FakeHome(const std::string& path) {
        if (const char* h = std::getenv("HOME")) _old = h;
        setenv("HOME", path.c_str(), 1);
    }
    ~FakeHome() {
        // An empty _old means there was no value to put back, so the variable is removed instead
        // of being set to an empty text.
        if (_old.empty()) unsetenv("HOME");
        else setenv("HOME", _old.c_str(), 1);
    }

private:
    std::string _old;
};

TEST(UserDataEraser, FoldersThatMustNeverBeEmptiedAreRefusedAndKeepEverything) {
    lmtest::TempDir dir;
    fs::create_directories(dir / "home/sub");
    lmtest::WriteFile(dir / "home/file.txt", "x");
    fs::create_directory_symlink(dir / "home", dir / "to_home");
    fs::create_directory_symlink("/", dir / "to_root");
    // Declared after dir, so it is destroyed first and HOME is back before the temporary folder
    // object goes.
    FakeHome home(dir / "home");
    struct Case {
        std::string folder;
        bool refused;
    };
    // What counts is where a path leads, not how it is written: "/tmp/.." is the root and
    // "home/sub/.." is the home folder. A folder inside the home folder is allowed, and so is one
    // that does not exist.
    const Case cases[] = {
        {"", true},
        {"/", true},
        {"//", true},
        {"/tmp/..", true},
        {dir / "to_root", true},
        {dir / "home", true},
        {dir / "home/", true},
        {dir / "home/sub/..", true},
        {dir / "to_home", true},
        {dir / "home/sub", false},
        {dir / "missing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(UserDataEraser::IsRefused(c.folder), c.refused);
    }
    // Only folders inside the temporary folder are passed to EraseContents. The root is checked
    // through IsRefused alone, so a broken check could not empty the machine that runs the test.
    for (const char* folder : {"home", "to_home", "home/sub/.."}) {
        EXPECT_FALSE(UserDataEraser::EraseContents(dir / folder, {}));
        EXPECT_TRUE(fs::exists(dir / "home/file.txt"));
        EXPECT_TRUE(fs::exists(dir / "home/sub"));
    }
}

TEST(UserDataEraser, EverythingGoesButTheKeptFilesAndLinksGoAsLinks) {
    lmtest::TempDir dir;
    const std::string data = dir / "data";
    fs::create_directories(data + "/a/b");
    lmtest::WriteFile(data + "/a/b/c.txt", "c");
    lmtest::WriteFile(data + "/top.txt", "t");
    lmtest::WriteFile(data + "/store.db", "s");
    lmtest::WriteFile(data + "/store.db-wal", "w");
    lmtest::WriteFile(dir / "outside.txt", "o");
    fs::create_directories(dir / "outdir");
    lmtest::WriteFile(dir / "outdir/in.txt", "i");
    fs::create_symlink(dir / "outside.txt", data + "/file_link");
    fs::create_directory_symlink(dir / "outdir", data + "/dir_link");
    // The target does not exist, and fs::exists follows links, so it reports false for this one.
    // The link must be removed all the same.
    fs::create_symlink(dir / "nowhere", data + "/dangling");

    // "none" is on the keep list but not in the folder; that must not count as an error.
    EXPECT_TRUE(UserDataEraser::EraseContents(data, {data + "/store.db", data + "/store.db-wal", data + "/none"}));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data)) left.push_back(e.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"store.db", "store.db-wal"}));
    // The targets outside are unchanged, which shows that the links were removed without being
    // followed.
    EXPECT_EQ(lmtest::ReadFile(dir / "outside.txt"), "o");
    EXPECT_EQ(lmtest::ReadFile(dir / "outdir/in.txt"), "i");
    EXPECT_EQ(lmtest::ReadFile(data + "/store.db"), "s");
}

TEST(UserDataEraser, AMissingFolderDeletesNothingAndReportsNoError) {
    lmtest::TempDir dir;
    // True here means that there was nothing to do, and the call must not create the folder
    // either.
    EXPECT_TRUE(UserDataEraser::EraseContents(dir / "missing", {}));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
