// The file provider's asynchronous forms: the worker thread, callbacks on the
// main thread exactly once, JSON and binary records, and the fallbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "data/provider/FileProvider.h"
#include "engine/core/Log.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using lm::Bytes;
using lm::FileProvider;

namespace {
struct Level {
    int key = 0;
    std::string word;
    bool operator==(const Level&) const = default;
};
void to_json(engine::Json& j, const Level& l) { j = engine::Json{{"key", l.key}, {"word", l.word}}; }
// Both at() and get_to() throw, on a missing key, a value that is not an object, or a wrong type.
// The bad-data checks below count on the loader turning such a throw into a default Level.
void from_json(const engine::Json& j, Level& l) {
    j.at("key").get_to(l.key);
    j.at("word").get_to(l.word);
}

struct Progress {
    // Differs from Other's tag while the two versions are equal, so the load of a Progress file as
    // Other is told apart by the tag and not by the version.
    static constexpr std::uint32_t kTypeTag = 0x50524f47;
    static constexpr std::uint16_t kVersion = 1;
    std::int32_t level = 0;
    std::vector<std::string> found;
    // Read takes the fields in exactly this order: the level, the count of words, then the words.
    // A change here needs the same change there.
    void Write(engine::BinaryWriter& w) const {
        w.I32(level);
        w.Count(found.size());
        for (auto& f : found) w.String(f);
    }
    // Stops at the first field that cannot be read. A false return can leave level set and found
    // resized with only some words filled, so the object is not to be used after it.
    bool Read(engine::BinaryReader& r) {
        std::size_t n = 0;
        if (!r.I32(level) || !r.Count(n, 4)) return false;
        // Runs only after Count has accepted n, so a count that fails to read never sizes the
        // vector.
        found.resize(n);
        for (auto& f : found)
            if (!r.String(f)) return false;
        return true;
    }
    bool operator==(const Progress&) const = default;
};

// Its Read takes one integer, which is also how a Progress payload begins, so without a type check
// it would read a Progress record without complaint.
struct Other {
    static constexpr std::uint32_t kTypeTag = 0x4f544852;
    static constexpr std::uint16_t kVersion = 1;
    std::int32_t x = 0;
    void Write(engine::BinaryWriter& w) const { w.I32(x); }
    bool Read(engine::BinaryReader& r) { return r.I32(x); }
};

// One callback's report: how often it ran, where, and whether inside the call.
template <typename T>
struct Report {
    // Tells a report of a default value from no report at all, since value looks the same in both
    // cases.
    int calls = 0;
    // Starts true and is only ever and-ed, so one call on another thread turns it false for good.
    // With no call it stays true and proves nothing by itself.
    bool mainThread = true;
    // Holds the state of the latest call, as value does; a second call overwrites both.
    bool duringCall = false;
    T value{};
};

// Builds the callback that fills r. It keeps references to r and inCall, so both must outlive
// every call, and it has to be made on the thread that is to count as the main one.
template <typename T>
std::function<void(T)> Catch(Report<T>& r, const bool& inCall) {
    // Taken here and copied into the lambda. Asked for inside the lambda on both sides, the id
    // would be that of the calling thread and the comparison would always hold.
    const auto main = std::this_thread::get_id();
    return [&r, &inCall, main](T v) {
        ++r.calls;
        r.mainThread = r.mainThread && std::this_thread::get_id() == main;
        // Reads the flag at the moment of the call: Await keeps it true until start() has
        // returned.
        r.duringCall = inCall;
        r.value = std::move(v);
    };
}

// Runs an asynchronous call and waits (bounded) for its one report.
template <typename T, typename Start>
Report<T> Await(Start start) {
    Report<T> r;
    bool inCall = true;
    // A callback that runs before start() returns still sees inCall true, and one delivered by the
    // pumping below sees false. That is the whole difference between an answer at once and a
    // queued one.
    start(Catch(r, inCall));
    inCall = false;
    // The outcome of the wait is not checked here. If no report arrives in time, calls stays 0 and
    // value stays T{}, and the caller's expectations decide.
    lmtest::PumpUntil([&] { return r.calls > 0; });
    lmtest::PumpFrames([] { return false; }, 3, 0.01f);  // and no second report
    return r;
}

std::string Data(const std::string& rel) { return lmtest::ProcessEnvironment::DataDir() + "/" + rel; }

// Each test gets a new provider, but the names are the same, and SetUp makes only the folder. path
// is the file itself and tmp the twin beside it, which the text saves write and the text and byte
// loads fall back to.
struct FileProviderAsync : ::testing::Test {
    FileProvider files;
    std::string path = Data("LocalContainer/Saves/l_1.dat");
    std::string tmp = path + ".tmp";
    void SetUp() override { fs::create_directories(fs::path(path).parent_path()); }
    // The hook is set through a static function and so outlives the fixture. Clearing it here
    // keeps a test that ends early from stopping the saves of the next one.
    void TearDown() override { FileProvider::SetInterruptHookForTests({}); }
};
}  // namespace

TEST_F(FileProviderAsync, TextLoadsTreatAnEmptyFileAsMissingWhenATwinIsThere) {
    // One starting state on disk and the answer it must give. In text, nullopt means nothing could
    // be loaded, while an empty string is a successful load of no text.
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nullopt: absent; "/": a folder
        std::optional<std::string> twin;
        std::optional<std::string> text;
        bool duringCall;
    };
    // The empty file is the subtle case: with twin "B" it gives "B", yet alone it gives "" and not
    // nullopt. The rows with duringCall true are those where neither path is a file, so the answer
    // is known without reading.
    const Case cases[] = {
        {"file", "A", "B", "A", false},
        {"empty file, twin", "", "B", "B", false},
        {"empty file, empty twin", "", "", "", false},
        {"empty file alone", "", std::nullopt, "", false},
        {"no file, twin", std::nullopt, "B", "B", false},
        {"folder, twin", "/", "B", "B", false},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, true},
        {"folder alone", "/", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        // remove_all and not remove, because an earlier row may have left a folder at this path;
        // it also accepts a path that does not exist.
        fs::remove_all(path);
        fs::remove_all(tmp);
        if (c.file && *c.file == "/") fs::create_directories(path);
        else if (c.file) lmtest::WriteFile(path, *c.file);
        if (c.twin) lmtest::WriteFile(tmp, *c.twin);
        // The result type is named on Await because the lambda takes cb as auto, which leaves
        // nothing to deduce it from.
        auto r = Await<std::optional<std::string>>([&](auto cb) { files.LoadStringAsync(path, cb); });
        EXPECT_EQ(r.calls, 1) << c.what;
        EXPECT_TRUE(r.mainThread) << c.what;
        EXPECT_EQ(r.duringCall, c.duringCall) << c.what;
        EXPECT_EQ(r.value, c.text) << c.what;
    }
}

// Walks one path through three states: empty file with a twin, twin only, nothing. Only the
// missing file leads to the twin, unlike the text loads, which also pass over an empty file.
TEST_F(FileProviderAsync, ByteLoadsReportZeroBytesWithoutLookingAtTheTwin) {
    lmtest::WriteFile(path, "");
    lmtest::WriteFile(tmp, "twin");
    auto r = Await<std::optional<Bytes>>([&](auto cb) { files.LoadBytesAsync(path, cb); });
    // An engaged optional holding no bytes is the expected answer; "twin" here would mean the text
    // rule had been applied to bytes.
    ASSERT_TRUE(r.value);
    EXPECT_TRUE(r.value->empty());

    fs::remove(path);
    r = Await<std::optional<Bytes>>([&](auto cb) { files.LoadBytesAsync(path, cb); });
    ASSERT_TRUE(r.value);
    EXPECT_EQ(lm::detail::ToText(*r.value), "twin");

    fs::remove(tmp);
    r = Await<std::optional<Bytes>>([&](auto cb) { files.LoadBytesAsync(path, cb); });
    EXPECT_FALSE(r.value);
    EXPECT_TRUE(r.duringCall);
}

// The saves build on each other: the text save leaves a twin, the byte save must remove it, and
// the refused empty save must leave the bytes in place.
TEST_F(FileProviderAsync, SavesReportOnTheMainThreadAndFollowTheProtocol) {
    auto s = Await<bool>([&](auto cb) { files.SaveStringAsync(path, "text", cb); });
    EXPECT_TRUE(s.value);
    EXPECT_FALSE(s.duringCall);
    EXPECT_TRUE(s.mainThread);
    EXPECT_EQ(lmtest::ReadFile(path), "text");
    EXPECT_EQ(lmtest::ReadFile(tmp), "text");

    s = Await<bool>([&](auto cb) { files.SaveBytesAsync(path, Bytes{'b', 'y'}, cb); });
    EXPECT_TRUE(s.value);
    EXPECT_EQ(lmtest::ReadFile(path), "by");
    // The twin still held "text" from the save before. Left there, it would be served as old data
    // by a load after the main file was lost.
    EXPECT_FALSE(fs::exists(tmp));

    s = Await<bool>([&](auto cb) { files.SaveBytesAsync(path, Bytes{}, cb); });
    EXPECT_FALSE(s.value);
    EXPECT_TRUE(s.duringCall);  // nothing to write: reported at once
    EXPECT_EQ(lmtest::ReadFile(path), "by");

    // The folder does not exist. Unlike the empty byte save, this is found out only when the save
    // runs, so the failure arrives after the call.
    s = Await<bool>([&](auto cb) { files.SaveStringAsync(Data("no/folder/x"), "text", cb); });
    EXPECT_FALSE(s.value);
    EXPECT_FALSE(s.duringCall);
}

TEST_F(FileProviderAsync, JsonRidesOnTheTextFormsAndBadDataGivesTheDefault) {
    auto saved = Await<bool>([&](auto cb) { files.SaveJsonAsync(path, Level{7, "maze"}, cb); });
    ASSERT_TRUE(saved.value);
    EXPECT_EQ(lmtest::ReadFile(path), R"({"key":7,"word":"maze"})");  // compact
    // Loads report a plain Level and no optional, so a failed load cannot be told from a stored
    // default by its value.
    auto loaded = Await<Level>([&](auto cb) { files.LoadJsonAsync<Level>(path, cb); });
    EXPECT_EQ(loaded.value, (Level{7, "maze"}));

    fs::remove(path);  // the twin serves
    loaded = Await<Level>([&](auto cb) { files.LoadJsonAsync<Level>(path, cb); });
    EXPECT_EQ(loaded.value, (Level{7, "maze"}));

    // The first two strings are not JSON at all. The third has a text where an int is due, and the
    // last two parse but are not objects, so from_json fails on them.
    for (const char* bad : {"", "{not json", R"({"key":"seven","word":"x"})", "[1,2]", "null"}) {
        // The save above left a good twin. With it in place, the empty file of the first round
        // would load as the twin's {7, "maze"} and not as the default.
        fs::remove(tmp);
        lmtest::WriteFile(path, bad);
        loaded = Await<Level>([&](auto cb) { files.LoadJsonAsync<Level>(path, cb); });
        EXPECT_EQ(loaded.calls, 1) << bad;
        EXPECT_EQ(loaded.value, Level{}) << bad;
    }

    // A value the JSON writer refuses (text that is not UTF-8): false, nothing touched.
    lmtest::WriteFile(path, "keep");
    lmtest::WriteFile(tmp, "keep twin");
    // The value is turned into text before the save is queued, which is why the refusal comes
    // inside the call and neither file has changed.
    saved = Await<bool>([&](auto cb) { files.SaveJsonAsync(path, Level{1, "\xff\xfe"}, cb); });
    EXPECT_FALSE(saved.value);
    EXPECT_TRUE(saved.duringCall);
    EXPECT_EQ(lmtest::ReadFile(path), "keep");
    EXPECT_EQ(lmtest::ReadFile(tmp), "keep twin");
}

TEST_F(FileProviderAsync, BinaryRecordsRoundTripAndAnythingElseGivesTheDefault) {
    const std::string p = Data("LocalContainer/Saves/p.dat");
    // Three words here and one in the next save, so the second file is shorter. Bytes left over
    // from this record would lie behind the new one, as in the "tail" case below, and make it
    // unreadable.
    auto saved = Await<bool>([&](auto cb) { files.SaveBinaryAsync(p, Progress{12, {"CAT", "DOG", "EMU"}}, cb); });
    ASSERT_TRUE(saved.value);
    EXPECT_FALSE(fs::exists(p + ".tmp"));  // binary files have no twin
    EXPECT_FALSE(fs::exists(p + ".swap"));

    // A smaller record over a larger one loads as itself.
    saved = Await<bool>([&](auto cb) { files.SaveBinaryAsync(p, Progress{13, {"OX"}}, cb); });
    ASSERT_TRUE(saved.value);
    auto loaded = Await<Progress>([&](auto cb) { files.LoadBinaryAsync<Progress>(p, cb); });
    EXPECT_EQ(loaded.value, (Progress{13, {"OX"}}));
    EXPECT_FALSE(loaded.duringCall);

    auto other = Await<Other>([&](auto cb) { files.LoadBinaryAsync<Other>(p, cb); });
    EXPECT_EQ(other.calls, 1);
    // The payload begins with the level, 13. A 0 shows that it was never handed over as an Other.
    EXPECT_EQ(other.value.x, 0);  // another type's record

    // Taken while the file holds a valid record; the damaged variants below and the twin are cut
    // from these bytes.
    const std::string good = lmtest::ReadFile(p);
    // Nothing at all, one byte short, four bytes too many, and text of another format. A record
    // has to fill its file exactly to load.
    for (const std::string& bad : {std::string(), good.substr(0, good.size() - 1), good + "tail",
                                   std::string("{\"json\":1}")}) {
        lmtest::WriteFile(p, bad);
        loaded = Await<Progress>([&](auto cb) { files.LoadBinaryAsync<Progress>(p, cb); });
        EXPECT_EQ(loaded.calls, 1);
        EXPECT_EQ(loaded.value, Progress{});
    }
    fs::remove(p);
    lmtest::WriteFile(p + ".tmp", good);  // binary loads never fall back
    loaded = Await<Progress>([&](auto cb) { files.LoadBinaryAsync<Progress>(p, cb); });
    EXPECT_EQ(loaded.value, Progress{});
    EXPECT_TRUE(loaded.duringCall);
}

TEST_F(FileProviderAsync, ABinarySaveStoppedBeforeItsRenameKeepsTheOldRecord) {
    const std::string p = Data("LocalContainer/Saves/p.dat");
    ASSERT_TRUE(Await<bool>([&](auto cb) { files.SaveBinaryAsync(p, Progress{1, {"OLD"}}, cb); }).value);
    // Returning true tells the save to stop at that step. Here the new record is already in the
    // swap file, but the real file has not been replaced.
    FileProvider::SetInterruptHookForTests([](FileProvider::SaveStep s) { return s == FileProvider::SaveStep::SwapWritten; });
    EXPECT_FALSE(Await<bool>([&](auto cb) { files.SaveBinaryAsync(p, Progress{2, {"NEW"}}, cb); }).value);
    // Has to go before the folder case below, whose save would otherwise fail because of the hook
    // and prove nothing about the folder.
    FileProvider::SetInterruptHookForTests({});
    auto loaded = Await<Progress>([&](auto cb) { files.LoadBinaryAsync<Progress>(p, cb); });
    EXPECT_EQ(loaded.value, (Progress{1, {"OLD"}}));

    fs::remove_all(p);
    fs::create_directories(p);  // a folder where the file should be
    EXPECT_FALSE(Await<bool>([&](auto cb) { files.SaveBinaryAsync(p, Progress{3, {}}, cb); }).value);
    EXPECT_TRUE(fs::is_directory(p));
}

TEST_F(FileProviderAsync, OperationsOnOnePathRunInOrderAndAThrowingCallbackStopsNothing) {
    // The file exists already, so the load below is queued behind the saves
    // (a load of a path with nothing on disk answers during the call).
    ASSERT_TRUE(files.SaveString(path, "before"));
    std::vector<int> order;
    for (int i = 0; i < 10; ++i)
        files.SaveStringAsync(path, std::to_string(i), [&order, i](bool ok) {
            // Noted before the throw, so number 3 still counts and all ten entries can be checked.
            if (ok) order.push_back(i);
            if (i == 3) throw std::runtime_error("caller's bug");
        });
    std::optional<std::string> last;
    // A separate flag, because last stays nullopt both before the answer and after a failed load.
    bool loaded = false;
    files.LoadStringAsync(path, [&](std::optional<std::string> t) {
        last = t;
        loaded = true;
    });
    ASSERT_TRUE(lmtest::PumpUntil([&] { return loaded; }));
    // An ASSERT, since the loop below indexes order up to 9.
    ASSERT_EQ(order.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(order[i], i);
    // "before" or a smaller digit would mean that the load had overtaken a save queued ahead of
    // it.
    EXPECT_EQ(last, "9");

    // Refused paths report failure once, during the call.
    auto r = Await<bool>([&](auto cb) { files.SaveStringAsync("/etc/lettermaze-test", "x", cb); });
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.value);
    EXPECT_TRUE(r.duringCall);
    EXPECT_FALSE(fs::exists("/etc/lettermaze-test"));
}
