/*
 * Checks that the preferences store keeps its values and types across a save and a reopen of its
 * file. Changes stay in memory until Save, so the tests look at the same keys before a save, after
 * it and through a second store on the same path. They also cover a process that ends without
 * saving, a file that is no database and a store without a file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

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
        // Deleted after a save, so the second save has to remove an entry that is already in the
        // file.
        s.DeleteKey("gone");
        ASSERT_TRUE(s.Save());
    }
    // The first store went out of scope above, so these values come from the file and not from its
    // memory.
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
    // Quotes, a semicolon and a comment mark would change a statement that was built by pasting
    // the key into it. The second key, "plain", shows that the table is still intact.
    const std::string key = "it's \"x\"; DROP TABLE prefs; --";
    // Holds quotes, a backslash, the LIKE wildcards, a line break and a euro sign in UTF-8.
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
    // The store lives in a child process, which can end without running destructors while the
    // parent looks at the file afterwards.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PrefsStore s(path);
        s.SetInt("saved", 1);
        s.Save();
        s.SetInt("unsaved", 2);
        // Overwrites a key that was saved as 1. The parent must find 1 and not 99.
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
    // Starts without the SQLite header, so it cannot be opened as a database.
    lmtest::WriteFile(path, std::string(4096, 'x'));
    // The write-ahead log belongs to the old file and has to move along with it. Left in place it
    // would sit beside the new database.
    lmtest::WriteFile(path + "-wal", "junk");
    PrefsStore s(path);
    EXPECT_TRUE(s.IsPersistent());
    ASSERT_FALSE(s.MovedAsidePath().empty());
    EXPECT_EQ(lmtest::ReadFile(s.MovedAsidePath()), std::string(4096, 'x'));
    EXPECT_TRUE(fs::exists(s.MovedAsidePath() + "-wal"));
    s.SetInt("k", 5);
    EXPECT_TRUE(s.Save());
    // A second store on the same path while the first is still open. It finds a valid database, so
    // nothing is moved aside this time.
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
        // The two stored keys must vanish from the file with the next save, while "c", set after
        // this call, must survive.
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
    // Save reports success even without a file, so callers need not treat this kind of store
    // differently.
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.GetInt("a"), 1);
}

// Every mix of sets and deletes between saves reaches the file as last made,
// and reads in memory the same before and after the save (in memory too).
TEST(PrefsStore, ChangesBetweenSavesReachTheFileAsLastMade) {
    using Ops = void (*)(PrefsStore&);
    struct Case {
        const char* name;
        Ops ops;
        // The expected end state of each key. Every case starts from a saved 5 in a, a saved 6 in
        // b, and no c.
        std::optional<int> a, b, c;  // none: absent
    };
    // For one key the last change wins. "delete, set, delete" leaves b absent, and "delete, save,
    // set" must store a again after its entry was already removed.
    const std::vector<Case> cases{
        {"set then delete", [](PrefsStore& s) { s.SetInt("c", 1); s.DeleteKey("c"); }, 5, 6, std::nullopt},
        {"delete a stored key", [](PrefsStore& s) { s.DeleteKey("a"); }, std::nullopt, 6, std::nullopt},
        {"delete then set", [](PrefsStore& s) { s.DeleteKey("a"); s.SetInt("a", 2); }, 2, 6, std::nullopt},
        {"set, delete, set", [](PrefsStore& s) { s.SetInt("a", 1); s.DeleteKey("a"); s.SetInt("a", 3); }, 3, 6,
         std::nullopt},
        {"delete, set, delete", [](PrefsStore& s) { s.DeleteKey("b"); s.SetInt("b", 1); s.DeleteKey("b"); }, 5,
         std::nullopt, std::nullopt},
        {"delete a missing key", [](PrefsStore& s) { s.DeleteKey("c"); }, 5, 6, std::nullopt},
        {"set twice", [](PrefsStore& s) { s.SetInt("c", 1); s.SetInt("c", 4); }, 5, 6, 4},
        {"delete all then set", [](PrefsStore& s) { s.DeleteKey("a"); s.DeleteAll(); s.SetInt("b", 7); },
         std::nullopt, 7, std::nullopt},
        {"delete, save, set", [](PrefsStore& s) { s.DeleteKey("a"); s.Save(); s.SetInt("a", 8); }, 8, 6,
         std::nullopt},
        {"set, save, delete", [](PrefsStore& s) { s.SetInt("c", 9); s.Save(); s.DeleteKey("c"); }, 5, 6,
         std::nullopt},
    };
    // HasKey, Find and GetInt have to agree on each key. -1 serves as the default because no case
    // stores it, so an absent key cannot be mistaken for a value.
    const auto expectView = [](const PrefsStore& s, const Case& c, const char* when) {
        const std::pair<const char*, std::optional<int>> keys[] = {{"a", c.a}, {"b", c.b}, {"c", c.c}};
        for (const auto& [key, want] : keys) {
            EXPECT_EQ(s.HasKey(key), want.has_value()) << c.name << ", " << when << ", key " << key;
            EXPECT_EQ(s.Find(key) != nullptr, want.has_value()) << c.name << ", " << when << ", key " << key;
            EXPECT_EQ(s.GetInt(key, -1), want.value_or(-1)) << c.name << ", " << when << ", key " << key;
        }
    };
    for (const Case& c : cases) {
        lmtest::TempDir dir;
        const std::string path = dir / "prefs.db";
        {
            PrefsStore s(path);
            s.SetInt("a", 5);
            s.SetInt("b", 6);
            ASSERT_TRUE(s.Save());
            c.ops(s);
            expectView(s, c, "before the save");
            ASSERT_TRUE(s.Save());
            expectView(s, c, "after the save");
        }
        // A fresh store on the same path after the first has closed, which shows what really
        // reached the file.
        expectView(PrefsStore(path), c, "reopened");

        // The same steps without a file must give the same view.
        PrefsStore memory;
        memory.SetInt("a", 5);
        memory.SetInt("b", 6);
        ASSERT_TRUE(memory.Save());
        c.ops(memory);
        ASSERT_TRUE(memory.Save());
        expectView(memory, c, "in memory");
    }
}
