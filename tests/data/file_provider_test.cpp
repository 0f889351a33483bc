// The file provider's synchronous forms against the real file system in the
// test's data folder: every state of a file and its ".tmp" twin, saves stopped
// between their steps, folders that cannot be written, paths outside.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/provider/FileProvider.h"
#include "engine/core/Log.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using lm::Bytes;
using lm::FileProvider;

namespace {
// What a file or its twin is on disk. A folder in place of a file cannot be
// read, even by root.
enum class Disk { Absent, Empty, Text, Folder };

// Joins the text as it stands, so a ".." in rel survives and reaches the provider.
std::string Data(const std::string& rel) { return lmtest::ProcessEnvironment::DataDir() + "/" + rel; }

// Puts a path into the given state from whatever was there before. The old entry goes first, with
// its contents if it is a folder, so the states can follow each other in any order. The text
// matters only for Disk::Text.
void Lay(const std::string& path, Disk state, const std::string& text) {
    std::error_code ec;
    fs::remove_all(path, ec);
    switch (state) {
        case Disk::Absent: break;
        case Disk::Empty: lmtest::WriteFile(path, ""); break;
        case Disk::Text: lmtest::WriteFile(path, text); break;
        case Disk::Folder: fs::create_directories(path); break;
    }
}

const char* Name(Disk d) {
    switch (d) {
        case Disk::Absent: return "absent";
        case Disk::Empty: return "empty";
        case Disk::Text: return "text";
        case Disk::Folder: return "folder";
    }
    return "?";
}

// Keeps warnings and errors while it lives. The sink holds a pointer to this object, so the
// destructor must take it out, and a copy would not receive any lines. There is one sink for the
// process, so two captures cannot overlap.
struct LogCapture {
    LogCapture() {
        engine::Log::SetSink([this](engine::LogLevel l, std::string_view m) {
            if (l >= engine::LogLevel::Warning) lines.emplace_back(m);
        });
    }
    ~LogCapture() { engine::Log::SetSink({}); }
    bool Has(std::string_view part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// A literal passed here ends at its first zero byte; bytes that contain zeros need a view with an
// explicit length.
Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The provider does not create folders, so SetUp makes the parent. Beside the file, tmp is the
// twin that loads can fall back to, and swap is the replacement that a text save prepares. The
// hook is static, so TearDown clears it even after a failed assertion.
struct FileProviderTest : ::testing::Test {
    FileProvider files;
    std::string path = Data("LocalContainer/Saves/p.dat");
    std::string tmp = path + ".tmp";
    std::string swap = path + ".swap";
    void SetUp() override { fs::create_directories(fs::path(path).parent_path()); }
    void TearDown() override { FileProvider::SetInterruptHookForTests({}); }
};
}  // namespace

TEST_F(FileProviderTest, SyncLoadsFallBackToTheTwinOnlyWhenTheFileCannotBeRead) {
    const Disk states[] = {Disk::Absent, Disk::Empty, Disk::Text, Disk::Folder};
    for (Disk f : states) {
        for (Disk t : states) {
            Lay(path, f, "file");
            Lay(tmp, t, "twin");
            // The file wins whenever it can be read, even when empty: an empty file beside a twin
            // with text gives "", not "twin". The twin counts only when the file is absent or a
            // folder, and if neither can be read there is no value.
            std::optional<std::string> expected;
            if (f == Disk::Text) expected = "file";
            else if (f == Disk::Empty) expected = "";
            else if (t == Disk::Text) expected = "twin";
            else if (t == Disk::Empty) expected = "";
            const std::string what = std::string("file ") + Name(f) + ", twin " + Name(t);
            EXPECT_EQ(files.LoadString(path), expected) << what;
            auto bytes = files.LoadBytes(path);
            // Must stop the test on a mismatch, because the check below dereferences expected.
            ASSERT_EQ(bytes.has_value(), expected.has_value()) << what;
            if (bytes) {
                EXPECT_EQ(lm::detail::ToText(*bytes), *expected) << what;
            }
        }
    }
}

TEST_F(FileProviderTest, TextSavesLeaveTheTwinBesideTheFileAndByteSavesLeaveNone) {
    ASSERT_TRUE(files.SaveString(path, "{\"a\":1}"));
    EXPECT_EQ(lmtest::ReadFile(path), "{\"a\":1}");
    EXPECT_EQ(lmtest::ReadFile(tmp), "{\"a\":1}");
    EXPECT_FALSE(fs::exists(swap));
    // Removing the file forces the load to use the twin.
    fs::remove(path);
    EXPECT_EQ(files.LoadString(path), "{\"a\":1}");  // from the twin

    ASSERT_TRUE(files.SaveBytes(path, B("\x01\x02\x03")));
    EXPECT_EQ(lmtest::ReadFile(path), "\x01\x02\x03");
    // This also covers the twin left by the text save above. Had it stayed, a load after losing
    // the file would bring back the older text instead of failing.
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_FALSE(fs::exists(swap));
    fs::remove(path);
    EXPECT_FALSE(files.LoadBytes(path));

    lmtest::WriteFile(path, "old");
    EXPECT_FALSE(files.SaveBytes(path, {}));  // no bytes: false, nothing touched
    EXPECT_EQ(lmtest::ReadFile(path), "old");
    EXPECT_FALSE(fs::exists(tmp));
}

TEST_F(FileProviderTest, ASaveStoppedBetweenItsStepsNeverLeavesADamagedFile) {
    struct Case {
        const char* what;
        bool text;
        FileProvider::SaveStep stopAfter;
    };
    // A text save has two points to stop at because its twin stays behind and a separate
    // replacement takes the file's place. A byte save leaves no twin and is stopped only after
    // writing it.
    const Case cases[] = {
        {"text, twin written", true, FileProvider::SaveStep::TempWritten},
        {"text, replacement written", true, FileProvider::SaveStep::SwapWritten},
        {"bytes, twin written", false, FileProvider::SaveStep::TempWritten},
    };
    for (const auto& c : cases) {
        // Leftovers of the previous case are removed, so each case starts with nothing but the old
        // file.
        Lay(tmp, Disk::Absent, "");
        Lay(swap, Disk::Absent, "");
        lmtest::WriteFile(path, "old and complete");
        // True only at the chosen step, so a save that is to stop at SwapWritten first gets past
        // TempWritten. The hook refers to the loop's case and is cleared right after the save.
        FileProvider::SetInterruptHookForTests([&c](FileProvider::SaveStep s) { return s == c.stopAfter; });
        const bool saved = c.text ? files.SaveString(path, "new") : files.SaveBytes(path, B("new"));
        FileProvider::SetInterruptHookForTests({});
        EXPECT_FALSE(saved) << c.what;
        // The file is still the old one, whole; the loads read it.
        EXPECT_EQ(lmtest::ReadFile(path), "old and complete") << c.what;
        // The twin may already hold "new", but the old file can still be read, so it takes
        // precedence.
        EXPECT_EQ(files.LoadString(path), "old and complete") << c.what;
        // The next save goes through and tidies what the stopped one left.
        ASSERT_TRUE(c.text ? files.SaveString(path, "next") : files.SaveBytes(path, B("next"))) << c.what;
        EXPECT_EQ(files.LoadString(path), "next") << c.what;
        EXPECT_FALSE(fs::exists(swap)) << c.what;
        // The flag doubles as the expected value: a twin remains after a text save and not after a
        // byte save.
        EXPECT_EQ(fs::exists(tmp), c.text) << c.what;
    }
}

TEST_F(FileProviderTest, AFirstSaveStoppedEarlyIsReadFromItsTwin) {
    // Laid out as a first text save leaves it when stopped before the rename.
    Lay(path, Disk::Absent, "");
    lmtest::WriteFile(tmp, "first");
    lmtest::WriteFile(swap, "first");
    EXPECT_EQ(files.LoadString(path), "first");
    // Exist answers for the file alone, so it is false although the load has just succeeded. It
    // cannot tell whether a load will find something.
    EXPECT_FALSE(files.Exist(path));
}

TEST_F(FileProviderTest, SavesIntoFoldersThatCannotBeWrittenFailAndChangeNothing) {
    LogCapture log;
    lmtest::WriteFile(Data("plainfile"), "x");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing folder", Data("no/such/folder/f.txt")},
        {"parent is a file", Data("plainfile/f.txt")},
    };
    for (const auto& [what, p] : cases) {
        EXPECT_FALSE(files.SaveString(p, "text")) << what;
        EXPECT_FALSE(files.SaveBytes(p, B("bytes"))) << what;
        EXPECT_FALSE(files.Exist(p)) << what;
        EXPECT_FALSE(files.LoadString(p)) << what;
    }
    EXPECT_FALSE(fs::exists(Data("no")));  // no folder was created
    EXPECT_EQ(lmtest::ReadFile(Data("plainfile")), "x");

    // A folder where the file should be: the save fails and the folder stays.
    Lay(path, Disk::Folder, "");
    // A file inside shows whether the folder was emptied or replaced on the way to the failure.
    lmtest::WriteFile(path + "/inside", "keep");
    EXPECT_FALSE(files.SaveString(path, "text"));
    EXPECT_FALSE(files.SaveBytes(path, B("bytes")));
    EXPECT_EQ(lmtest::ReadFile(path + "/inside"), "keep");
    // The failed save removes its own replacement file.
    EXPECT_FALSE(fs::exists(swap));
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(FileProviderTest, PathsOutsideTheDataFolderAreRefused) {
    LogCapture log;
    lmtest::TempDir outside;
    lmtest::WriteFile(outside / "victim.txt", "untouched");
    // Both links have names inside the data folder but lead out of it, so comparing the start of
    // the path would not be enough; what counts is where the path ends up.
    fs::create_symlink(outside.Path(), Data("link-out"));
    fs::create_symlink(outside / "victim.txt", Data("victim-link.txt"));
    // The ways out that are covered: absolute paths, ".." in an absolute and in a relative path, a
    // linked folder and a linked file, with targets that exist and targets that do not.
    const std::vector<std::string> refused = {
        outside / "new.txt",
        outside / "victim.txt",
        Data("../escape.txt"),
        "../escape.txt",
        Data("link-out/new.txt"),
        Data("link-out/victim.txt"),
        Data("victim-link.txt"),
    };
    for (const auto& p : refused) {
        EXPECT_FALSE(files.SaveString(p, "evil")) << p;
        EXPECT_FALSE(files.SaveBytes(p, B("evil"))) << p;
        EXPECT_FALSE(files.LoadString(p)) << p;
        EXPECT_FALSE(files.LoadBytes(p)) << p;
        EXPECT_FALSE(files.Exist(p)) << p;
        // Remove and ClearFolder are called here without a result to check, so the file contents
        // below have to show that they did nothing.
        files.Remove(p, true);
    }
    files.ClearFolder(outside.Path());
    files.ClearFolder(Data("link-out"));
    EXPECT_EQ(lmtest::ReadFile(outside / "victim.txt"), "untouched");
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    // A save writes the twin first, so a refusal that came too late could leave one behind even
    // without the file itself.
    EXPECT_FALSE(fs::exists(outside / "new.txt.tmp"));
    EXPECT_FALSE(fs::exists(fs::path(lmtest::ProcessEnvironment::DataDir()).parent_path() / "escape.txt"));
    EXPECT_TRUE(log.Has("outside the data folder"));

    // A twin that links outside refuses the whole save.
    fs::create_symlink(outside / "victim.txt", path + ".tmp");
    // The path itself is allowed here. The twin has to be checked too, because writing it would go
    // through the link into the file outside.
    EXPECT_FALSE(files.SaveString(path, "evil"));
    EXPECT_EQ(lmtest::ReadFile(outside / "victim.txt"), "untouched");

    // Relative paths count from the data folder.
    ASSERT_TRUE(files.SaveString("relative.txt", "inside"));
    EXPECT_EQ(lmtest::ReadFile(Data("relative.txt")), "inside");
}

TEST_F(FileProviderTest, ExistRemoveAndClearFolder) {
    lmtest::WriteFile(path, "x");
    lmtest::WriteFile(tmp, "y");
    EXPECT_TRUE(files.Exist(path));
    EXPECT_FALSE(files.Exist(Data("LocalContainer/Saves")));  // a folder is not a file
    EXPECT_FALSE(files.Exist(Data("missing")));
    // The second argument says whether the twin goes too. Without it the twin stays, and a later
    // load of this path would still return "y".
    files.Remove(path, false);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::exists(tmp));
    // The file is already gone, and the twin is removed all the same.
    files.Remove(path, true);
    EXPECT_FALSE(fs::exists(tmp));
    files.Remove(Data("missing"), true);  // no error

    Lay(path, Disk::Folder, "");
    files.Remove(path, true);  // a folder is not removed
    EXPECT_TRUE(fs::is_directory(path));

    const std::string folder = Data("LocalContainer/Saves/p");
    lmtest::WriteFile(folder + "/a", "1");
    lmtest::WriteFile(folder + "/b.tmp", "2");
    lmtest::WriteFile(folder + "/sub/c", "3");
    // Clears only the files directly in the folder, twins included. Subfolders keep their
    // contents, and the folder itself remains.
    files.ClearFolder(folder);
    EXPECT_FALSE(fs::exists(folder + "/a"));
    EXPECT_FALSE(fs::exists(folder + "/b.tmp"));
    EXPECT_TRUE(fs::exists(folder + "/sub/c"));
    EXPECT_TRUE(fs::is_directory(folder));
    files.ClearFolder(Data("no/such/folder"));  // no error
}

TEST_F(FileProviderTest, TextIsReadAsUtf8UnlessAByteOrderMarkSaysOtherwise) {
    // The mark is dropped from the text and picks the encoding: FF FE means the low byte comes
    // first, so h is stored as 68 00, and FE FF means the high byte first. The explicit length 6
    // is needed because the zero bytes would otherwise end the string. The literal after EF BB BF
    // is split because the b of "bom" would be read as another hex digit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain é", "plain é"},
        {"\xEF\xBB\xBF" "bom é", "bom é"},
        {std::string("\xFF\xFE" "h\0\xE9\0", 6), "hé"},
        {std::string("\xFE\xFF\0h\0\xE9", 6), "hé"},
        {std::string("\xFF\xFE" "=\xD8\0\xDE", 6), "\xF0\x9F\x98\x80"},  // a surrogate pair
    };
    for (const auto& [stored, text] : cases) {
        lmtest::WriteFile(path, stored);
        EXPECT_EQ(files.LoadString(path), text);
    }
    ASSERT_TRUE(files.SaveString(path, "é"));
    EXPECT_EQ(lmtest::ReadFile(path), "é");  // written without a byte-order mark
}
