// The data facade with its real providers: the copy routines from the
// streaming assets into files (read first, the file replaced only by a whole
// copy), requests through the queue into and out of real files, and the
// crash report of a decryption on a worker thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "data/CryptoJsStaticHelper.h"
#include "data/DM.h"
#include "engine/io/AppFolders.h"
#include "engine/sdk/Firebase.h"
#include "engine/json/Json.h"
#include "engine/sdk/StandInLog.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using lm::Bytes;
using lm::DM;
using lm::OrderTaskProvider;
using lm::OrderTaskResultDataType;

namespace {
// One type for both stored forms: Write and Read serve binary records, to_json and from_json serve
// JSON. Its default value, 0 and an empty word, is what the JSON copy's load callback receives on
// failure.
struct Rec {
    static constexpr std::uint32_t kTypeTag = 0x52454334;
    static constexpr std::uint16_t kVersion = 1;
    int v = 0;
    std::string word;
    // Read must take the fields in the order written here, since nothing in these calls names
    // them.
    void Write(engine::BinaryWriter& w) const {
        w.I32(v);
        w.String(word);
    }
    // Stops at the first field that cannot be read, so a record cut short gives false.
    bool Read(engine::BinaryReader& r) { return r.I32(v) && r.String(word); }
    bool operator==(const Rec&) const = default;
};
void to_json(engine::Json& j, const Rec& r) { j = engine::Json{{"v", r.v}, {"word", r.word}}; }
// at() throws on a missing key, so an object without both fields fails to parse instead of
// yielding a half-filled Rec.
void from_json(const engine::Json& j, Rec& r) {
    j.at("v").get_to(r.v);
    j.at("word").get_to(r.word);
}

// What the copy routines reported, in order.
struct CopyLog {
    std::vector<std::string> events;
    bool done = false;
    bool result = false;
    // True when the end callback ran before the copy call returned, as it does for a copy refused
    // at once.
    bool endDuringCall = false;
};

struct DMWithFiles : ::testing::Test {
    lmtest::TempDir assets;
    // Read while the fixture is built, before SetUp configures the folders, so TearDown can pass
    // the same folder back. It has to stay above saves, which is built from it.
    std::string dataDir = engine::AppFolders::PersistentDataPath();
    std::string saves = dataDir + "/LocalContainer/Saves";
    std::string streaming;

    // The order matters: the assets are written first, then the folders are pointed at them, and
    // only then does the facade start. InitFolder comes last because saves do not create missing
    // folders.
    void SetUp() override {
        lmtest::WriteFile(assets / "Resources/StreamingConfig.json", R"({"_embeddedPathDictionary": {}})");
        lmtest::WriteFile(assets / "Resources/Configs/Rec.json", R"({"v": 2, "word": "RES"})");
        lmtest::WriteFile(assets / "StreamingAssets/asset.bin", "shipped bytes");
        lmtest::WriteFile(assets / "StreamingAssets/rec.json", R"({"v": 5, "word": "FIVE"})");
        // Cut off in the middle of a key, so the file can be read but not parsed.
        lmtest::WriteFile(assets / "StreamingAssets/broken.json", R"({"v": 5, "wo)");
        ASSERT_TRUE(engine::AppFolders::Configure(dataDir, assets.Path()));
        streaming = engine::AppFolders::StreamingAssetsPath();
        DM::Initialize();
        DM::InitFolder({saves});
    }
    // The hook is static and would otherwise stop saves in later tests. TearDown runs even when an
    // assertion ends the test early. The assets folder goes back to the one in the source tree.
    void TearDown() override {
        lm::FileProvider::SetInterruptHookForTests({});
        engine::AppFolders::Configure(dataDir, lmtest::SourceDir() + "/assets");
    }

    // Starts a copy, records its callbacks in order and runs frames until the end callback has
    // come. Tests compare the whole event list, so a missing, repeated or misplaced callback fails
    // them.
    CopyLog CopyFile(const std::string& from, const std::string& to, bool replace) {
        CopyLog log;
        bool inCall = true;
        DM::CopyFileFromStreaming(
            from, to, replace,
            [&](bool ok) {
                log.events.push_back(ok ? "end true" : "end false");
                log.done = true;
                log.result = ok;
                log.endDuringCall = inCall;
            },
            [&](std::optional<Bytes> b) {
                log.events.push_back(b ? "loaded " + lm::detail::ToText(*b) : "loaded none");
            });
        // The end callback reads this flag by reference, so it sees true only while the copy call
        // is still on the stack.
        inCall = false;
        lmtest::PumpUntil([&] { return log.done; }, 10.0);
        // Three more frames after the end give a second, late callback the chance to show up in
        // the events.
        lmtest::PumpFrames([] { return false; }, 3, 0.01f);
        return log;
    }
    // The load callback here gets a plain Rec, not an optional, so a failed load appears as the
    // default value: "loaded " plus 0 plus an empty word is "loaded 0", against "loaded 5FIVE" for
    // the good file.
    CopyLog CopyJson(const std::string& from, const std::string& to, bool replace) {
        CopyLog log;
        DM::CopyJsonFromStreamingToBinary<Rec>(
            from, to, replace,
            [&](bool ok) {
                log.events.push_back(ok ? "end true" : "end false");
                log.done = true;
                log.result = ok;
            },
            [&](Rec r) { log.events.push_back("loaded " + std::to_string(r.v) + r.word); });
        lmtest::PumpUntil([&] { return log.done; }, 10.0);
        lmtest::PumpFrames([] { return false; }, 3, 0.01f);
        return log;
    }

    template <typename T>
    T LoadBinary(const std::string& path) {
        std::optional<T> got;
        DM::Files()->LoadBinaryAsync<T>(path, [&](T v) { got = std::move(v); });
        lmtest::PumpUntil([&] { return got.has_value(); }, 10.0);
        // A load that never answers also comes back as T{}, so compare the result with a value
        // other than the default.
        return got.value_or(T{});
    }
};
}  // namespace

TEST_F(DMWithFiles, CopyingOntoAFileThatHasContentNeedsReplace) {
    const std::string to = saves + "/copy.bin";
    lmtest::WriteFile(to, "old");
    auto kept = CopyFile(streaming + "/asset.bin", to, false);
    // No "loaded" event: the target is checked before anything is read, and the refusal arrives
    // inside the call itself.
    EXPECT_EQ(kept.events, (std::vector<std::string>{"end false"}));
    EXPECT_TRUE(kept.endDuringCall);
    EXPECT_EQ(lmtest::ReadFile(to), "old");

    auto replaced = CopyFile(streaming + "/asset.bin", to, true);
    EXPECT_EQ(replaced.events, (std::vector<std::string>{"loaded shipped bytes", "end true"}));
    EXPECT_FALSE(replaced.endDuringCall);
    EXPECT_EQ(lmtest::ReadFile(to), "shipped bytes");
    EXPECT_FALSE(fs::exists(to + ".tmp"));

    lmtest::WriteFile(to, "");  // an empty file is copied over without replace
    auto filled = CopyFile(streaming + "/asset.bin", to, false);
    EXPECT_TRUE(filled.result);
    EXPECT_EQ(lmtest::ReadFile(to), "shipped bytes");
}

TEST_F(DMWithFiles, ACopyThatCannotReadOrSaveReportsFalseAndKeepsTheOldFile) {
    const std::string to = saves + "/copy.bin";
    lmtest::WriteFile(to, "old");
    auto unread = CopyFile(streaming + "/missing.bin", to, true);
    // Replace is allowed here, yet the old file stays, because the source is read before the
    // target is touched.
    EXPECT_EQ(unread.events, (std::vector<std::string>{"loaded none", "end false"}));
    EXPECT_EQ(lmtest::ReadFile(to), "old");

    auto noFolder = CopyFile(streaming + "/asset.bin", saves + "/none/copy.bin", true);
    // The read succeeds and only the save fails, since the parent folder "none" does not exist and
    // is not created.
    EXPECT_EQ(noFolder.events, (std::vector<std::string>{"loaded shipped bytes", "end false"}));

    // A save stopped after its temporary file, as a killed process would
    // leave it: the old file is whole.
    lm::FileProvider::SetInterruptHookForTests([](lm::FileProvider::SaveStep) { return true; });
    // The hook answers true whatever the step, so the save stops at the first one it asks about.
    auto stopped = CopyFile(streaming + "/asset.bin", to, true);
    EXPECT_FALSE(stopped.result);
    EXPECT_EQ(lmtest::ReadFile(to), "old");
}

TEST_F(DMWithFiles, TheJsonCopySavesTheParsedValueAsABinaryRecord) {
    const std::string to = saves + "/rec.dat";
    auto copied = CopyJson(streaming + "/rec.json", to, false);
    EXPECT_EQ(copied.events, (std::vector<std::string>{"loaded 5FIVE", "end true"}));
    // Loading through the binary form proves that the target holds a record and not a copy of the
    // JSON text.
    EXPECT_EQ(LoadBinary<Rec>(to), (Rec{5, "FIVE"}));

    const std::string other = saves + "/broken.dat";
    auto broken = CopyJson(streaming + "/broken.json", other, false);
    // The default value reaches the load callback but is never saved; if it were, the missing
    // source below would replace the good record with an empty one.
    EXPECT_EQ(broken.events, (std::vector<std::string>{"loaded 0", "end false"}));
    EXPECT_FALSE(fs::exists(other));
    auto missing = CopyJson(streaming + "/none.json", to, true);
    EXPECT_EQ(missing.events, (std::vector<std::string>{"loaded 0", "end false"}));
    EXPECT_EQ(LoadBinary<Rec>(to), (Rec{5, "FIVE"}));
}

TEST_F(DMWithFiles, QueuedSavesAndLoadsReachTheRealFiles) {
    auto& queue = *DM::OrderTask();
    std::vector<std::string> events;
    const std::string json = saves + "/level.dat";
    const std::string binary = saves + "/p.dat";
    // SetSaveObj makes an order a save, whose callback takes a bool. The same builder without it
    // makes a load, whose callback takes the value.
    queue.GetOrderTaskBuilder<Rec>(OrderTaskProvider::Files, OrderTaskResultDataType::Json, json, 0)
        .SetSaveObj(Rec{1, "ONE"})
        .SetCallback([&](bool ok) { events.push_back(ok ? "json saved" : "json failed"); })
        .BuildAndOrder();
    queue.GetOrderTaskBuilder<Rec>(OrderTaskProvider::Files, OrderTaskResultDataType::Binary, binary, 0)
        .SetSaveObj(Rec{2, "TWO"})
        .SetCallback([&](bool ok) { events.push_back(ok ? "binary saved" : "binary failed"); })
        .BuildAndOrder();
    // Queued behind the save of its path, so it reads what was saved.
    queue.GetOrderTaskBuilder<Rec>(OrderTaskProvider::Files, OrderTaskResultDataType::Json, json, 0)
        .SetCallback([&](Rec r) { events.push_back("json " + r.word); })
        .BuildAndOrder();
    queue.GetOrderTaskBuilder<Rec>(OrderTaskProvider::Files, OrderTaskResultDataType::Binary, binary, 0)
        .SetCallback([&](Rec r) { events.push_back("binary " + r.word); })
        .BuildAndOrder();
    queue
        .GetOrderTaskBuilder<lm::TaskText>(OrderTaskProvider::StreamingAssets, OrderTaskResultDataType::String,
                                           streaming + "/asset.bin", 0)
        .SetCallback([&](lm::TaskText t) { events.push_back("streaming " + t.value_or("<none>")); })
        .BuildAndOrder();
    // A resource is named relative to the Resources folder and without its extension: this is the
    // Configs/Rec.json written in SetUp.
    queue.GetOrderTaskBuilder<Rec>(OrderTaskProvider::Resources, OrderTaskResultDataType::Json, "Configs/Rec", 0)
        .SetCallback([&](Rec r) { events.push_back("resource " + r.word); })
        .BuildAndOrder();
    lmtest::PumpUntil([&] { return events.size() == 6; }, 10.0);
    // Requests to different providers may finish in any order, so the events are sorted before
    // comparing. Capitals sort before small letters, hence "binary TWO" ahead of "binary saved".
    // That each load ran after its save is shown by the word it read, not by position.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"binary TWO", "binary saved", "json ONE", "json saved", "resource RES",
                                                "streaming shipped bytes"}));
    // With nothing running, the tasks left equal the slot count; a request that did not give its
    // slot back would make the number smaller.
    for (auto p : {OrderTaskProvider::Files, OrderTaskProvider::StreamingAssets, OrderTaskProvider::Resources})
        EXPECT_EQ(queue.TasksLeft(p), lm::OrderTask::SlotCount(p));
}

TEST_F(DMWithFiles, ADecryptionOnAWorkerThreadReportsOnTheMainThread) {
    std::thread worker([] { lm::StaticHelpers::CryptoJsStaticHelper::DecryptAes("%%%", "pass"); });
    // After the join the decryption is certainly over, so the count of 0 below means that the
    // report is waiting for the main thread, not that the worker is late. One frame then delivers
    // it.
    worker.join();
    auto reports = [] {
        int n = 0;
        for (auto& l : engine::sdk::StandInLog::Read(engine::sdk::firebase::kLogFile))
            n += l["service"] == "crashlytics" && l["op"] == "non_fatal" ? 1 : 0;
        return n;
    };
    EXPECT_EQ(reports(), 0);
    lmtest::RunFrames(1);
    EXPECT_EQ(reports(), 1);
}
