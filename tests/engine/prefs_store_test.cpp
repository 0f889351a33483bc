#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/prefs/PlayerPrefs.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using engine::PrefsStore;

TEST(PrefsStore, RoundTripThroughFileKeepsTypes) {
    lmtest::TempDir dir;
    const std::string path = dir / "prefs.db";
    {
        PrefsStore s(path);
        s.SetInt("ccc", 42);
        s.SetFloat("vol", 0.25f);
        s.SetString("lang", "en");
        s.SetInt("gone", 1);
        ASSERT_TRUE(s.Save());
        s.DeleteKey("gone");
        ASSERT_TRUE(s.Save());
    }
    PrefsStore s(path);
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_EQ(s.GetInt("ccc"), 42);
    EXPECT_FLOAT_EQ(s.GetFloat("vol"), 0.25f);
    EXPECT_EQ(s.GetString("lang"), "en");
    EXPECT_FALSE(s.HasKey("gone"));
    // A value read as another type answers the default.
    EXPECT_EQ(s.GetInt("lang", -7), -7);
    EXPECT_EQ(s.GetString("ccc", "d"), "d");
}

TEST(PrefsStore, KeysAndValuesWithSqlCharactersAreStoredVerbatim) {
    lmtest::TempDir dir;
    const std::string path = dir / "prefs.db";
    const std::string key = "it's \"x\"; DROP TABLE prefs; --";
    const std::string value = "a'b\"c\\d%_\n\xe2\x82\xac";
    {
        PrefsStore s(path);
        s.SetString(key, value);
        s.SetInt("plain", 3);
        ASSERT_TRUE(s.Save());
    }
    PrefsStore s(path);
    EXPECT_EQ(s.GetString(key), value);
    EXPECT_EQ(s.GetInt("plain"), 3);
}

TEST(PrefsStore, KillBeforeSaveLosesOnlyUnsavedChanges) {
    lmtest::TempDir dir;
    const std::string path = dir / "prefs.db";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PrefsStore s(path);
        s.SetInt("saved", 1);
        s.Save();
        s.SetInt("unsaved", 2);
        s.SetInt("saved", 99);
        _exit(0);  // no Save, no destructors: as if killed
    }
    int status = 0;
    waitpid(pid, &status, 0);
    PrefsStore s(path);
    EXPECT_EQ(s.GetInt("saved"), 1);
    EXPECT_FALSE(s.HasKey("unsaved"));
}

TEST(PrefsStore, FileThatIsNotADatabaseIsMovedAsideAndANewStoreStarts) {
    lmtest::TempDir dir;
    const std::string path = dir / "prefs.db";
    lmtest::WriteFile(path, std::string(4096, 'x'));
    lmtest::WriteFile(path + "-wal", "junk");
    PrefsStore s(path);
    EXPECT_TRUE(s.IsPersistent());
    ASSERT_FALSE(s.MovedAsidePath().empty());
    EXPECT_EQ(lmtest::ReadFile(s.MovedAsidePath()), std::string(4096, 'x'));
    EXPECT_TRUE(fs::exists(s.MovedAsidePath() + "-wal"));
    s.SetInt("k", 5);
    EXPECT_TRUE(s.Save());
    PrefsStore again(path);
    EXPECT_EQ(again.GetInt("k"), 5);
    EXPECT_TRUE(again.MovedAsidePath().empty());
}

TEST(PrefsStore, DeleteAllThenSaveEmptiesTheFile) {
    lmtest::TempDir dir;
    const std::string path = dir / "prefs.db";
    {
        PrefsStore s(path);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.Save();
        s.DeleteAll();
        s.SetInt("c", 3);
        s.Save();
    }
    PrefsStore s(path);
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.GetInt("c"), 3);
}

TEST(PrefsStore, InMemoryStoreSavesWithoutAFile) {
    PrefsStore s;
    s.SetInt("a", 1);
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.GetInt("a"), 1);
}
