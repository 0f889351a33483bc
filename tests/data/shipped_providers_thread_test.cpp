// The providers of what ships with the app, on an assets folder of the
// test's own: built-in resources by name (text, bytes, JSON, binary records,
// configuration objects) and streaming-asset files with the server
// provider's failure values, reads on worker threads reported once on the
// main thread; and the list of shipped streaming files.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "data/provider/ResourcesProvider.h"
#include "data/provider/StreamingAssetsProvider.h"
#include "data/provider/StreamingConfig.h"
#include "engine/io/AppFolders.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using lm::Bytes;

namespace {
// Each test loads from an assets folder of its own. The fixture writes the files, points the
// process-wide AppFolders at them and afterwards puts the folder and the resource overrides back.
// Await turns an asynchronous load into a Report, so a test can check the value, the number of
// reports, their thread and that none came inside the call. Rec is the usual payload: its v is 0
// by default and never 0 in a stored file, so a failed load can be told from a good one.
struct Rec {
    static constexpr std::uint32_t kTypeTag = 0x52454333;
    static constexpr std::uint16_t kVersion = 1;
    int v = 0;
    void Write(engine::BinaryWriter& w) const { w.I32(v); }
    bool Read(engine::BinaryReader& r) { return r.I32(v); }
    bool operator==(const Rec&) const = default;
};
// Found by argument-dependent lookup, so it has to stay in the namespace of Rec. A missing "v" is
// an error here, not a 0.
void from_json(const engine::Json& j, Rec& r) { j.at("v").get_to(r.v); }

// Holds the same single int as Rec under another type tag. A record of one read as the other would
// decode to a plausible number if the tag were not checked.
struct Other {
    static constexpr std::uint32_t kTypeTag = 0x4f544833;
    static constexpr std::uint16_t kVersion = 1;
    int x = 0;
    void Write(engine::BinaryWriter& w) const { w.I32(x); }
    bool Read(engine::BinaryReader& r) { return r.I32(x); }
};

const std::string kBom = "\xEF\xBB\xBF";

// What Await saw of one load. With no report at all, mainThread stays true and duringCall false,
// so these mean something only next to a check that calls is 1.
template <typename T>
struct Report {
    int calls = 0;
    bool mainThread = true;
    bool duringCall = false;
    T value{};
};

// Runs an asynchronous load and waits (bounded) for its one report.
template <typename T, typename Start>
Report<T> Await(Start start) {
    Report<T> r;
    bool inCall = true;
    const auto main = std::this_thread::get_id();
    start(std::function<void(T)>([&r, &inCall, main](T v) {
        ++r.calls;
        // And-ed over the reports, so one report on another thread leaves it false for good.
        r.mainThread = r.mainThread && std::this_thread::get_id() == main;
        r.duringCall = inCall;
        r.value = std::move(v);
    }));
    // Cleared only once start has returned: a provider that reports from inside the load call is
    // caught with inCall still true.
    inCall = false;
    // When the time runs out, calls is still 0 and the tests' check for 1 fails instead of
    // hanging.
    lmtest::PumpUntil([&] { return r.calls > 0; }, 10.0);
    lmtest::PumpFrames([] { return false; }, 3, 0.01f);  // and no second report
    return r;
}

struct ShippedProviders : ::testing::Test {
    lmtest::TempDir assets;
    // Read before SetUp moves the assets folder. Configure takes both folders, so this one is
    // handed back unchanged each time.
    std::string dataDir = engine::AppFolders::PersistentDataPath();
    std::string streaming;

    void SetUp() override {
        lmtest::WriteFile(assets / "Resources/Texts/plain.txt", kBom + "h\xC3\xA9llo");
        lmtest::WriteFile(assets / "Resources/Configs/Rec.json", R"({"v": 3})");
        // Shaped as a Rec despite its name, so that the Configs folder holds two good objects and,
        // in Bad.json, one broken file.
        lmtest::WriteFile(assets / "Resources/Configs/Other.json", R"({"v": 4})");
        lmtest::WriteFile(assets / "Resources/Configs/Bad.json", "not json");
        lmtest::WriteFile(assets / "Resources/Records/rec.bytes", engine::Serialize(Rec{7}));
        // "a b/c.dat" is listed but never written, and empty.dat is written but not listed, so the
        // list and the disk can be told apart.
        lmtest::WriteFile(assets / "Resources/StreamingConfig.json",
                          R"({"_embeddedPathDictionary": {"levels/s/l_0.dat": 0, "a b/c.dat": 1}})");
        lmtest::WriteFile(assets / "StreamingAssets/levels/s/l_0.dat", R"({"v": 9})");
        lmtest::WriteFile(assets / "StreamingAssets/empty.dat", "");
        lmtest::WriteFile(assets / "StreamingAssets/rec.bin", engine::Serialize(Rec{11}));
        lmtest::WriteFile(assets / "StreamingAssets/other.bin", engine::Serialize(Other{1}));
        // Lies beside Resources and StreamingAssets, within reach of "..", of an absolute path and
        // of the link below, none of which may deliver it.
        lmtest::WriteFile(assets / "secret.txt", "outside");
        fs::create_symlink(assets / "secret.txt", assets / "StreamingAssets/link.txt");
        ASSERT_TRUE(engine::AppFolders::Configure(dataDir, assets.Path()));
        // Only valid after Configure, as the path follows the assets folder.
        streaming = engine::AppFolders::StreamingAssetsPath();
    }
    // Overrides and folders outlive the fixture; left as they are, the next test would start with
    // this one's values.
    void TearDown() override {
        engine::Resources::SetOverrides(engine::Json::object());
        engine::AppFolders::Configure(dataDir, lmtest::SourceDir() + "/assets");
    }
};
}  // namespace

TEST_F(ShippedProviders, ResourcesLoadTextAssetsByNameOnceOnTheMainThreadAfterTheCall) {
    lm::ResourcesProvider resources;
    auto text = Await<std::optional<std::string>>([&](auto cb) { resources.LoadStringAsync("Texts/plain", cb); });
    EXPECT_EQ(text.calls, 1);
    EXPECT_TRUE(text.mainThread);
    EXPECT_FALSE(text.duringCall);
    EXPECT_EQ(text.value, "h\xC3\xA9llo");  // the byte-order mark chose UTF-8 and went
    // The same file as bytes keeps its three mark bytes: only the text load interprets them.
    auto bytes = Await<std::optional<Bytes>>([&](auto cb) { resources.LoadBytesAsync("Texts/plain", cb); });
    ASSERT_TRUE(bytes.value);
    EXPECT_EQ(lm::detail::ToText(*bytes.value), kBom + "h\xC3\xA9llo");
    EXPECT_EQ(resources.LoadString("Configs/Rec"), R"({"v": 3})");

    // A name with no asset, one that climbs out of Resources and an absolute path all end alike:
    // one late report of nullopt.
    for (const char* missing : {"Texts/none", "../secret", "/etc/passwd"}) {
        auto none = Await<std::optional<std::string>>([&](auto cb) { resources.LoadStringAsync(missing, cb); });
        EXPECT_EQ(none.calls, 1) << missing;
        EXPECT_FALSE(none.duringCall) << missing;
        EXPECT_EQ(none.value, std::nullopt) << missing;
    }
}

TEST_F(ShippedProviders, ResourcesParseJsonAndBinaryRecordsOrGiveTheDefault) {
    lm::ResourcesProvider resources;
    struct Case {
        const char* name;
        int json;    // LoadJsonAsync<Rec>().v
        int binary;  // LoadBinaryAsync<Rec>().v
    };
    // Each asset is read both ways, and the wrong way gives the default: Configs/Rec is 3 as JSON
    // and 0 as binary, Records/rec is 0 as JSON and 7 as binary.
    const Case cases[] = {{"Configs/Rec", 3, 0}, {"Configs/Bad", 0, 0}, {"Records/rec", 0, 7}, {"Configs/None", 0, 0}};
    for (const auto& c : cases) {
        auto json = Await<Rec>([&](auto cb) { resources.LoadJsonAsync<Rec>(c.name, cb); });
        auto binary = Await<Rec>([&](auto cb) { resources.LoadBinaryAsync<Rec>(c.name, cb); });
        EXPECT_EQ(json.calls, 1) << c.name;
        EXPECT_EQ(json.value.v, c.json) << c.name;
        EXPECT_EQ(binary.calls, 1) << c.name;
        EXPECT_EQ(binary.value.v, c.binary) << c.name;
    }
    // The stored record holds 7 under Rec's tag, so an x of 0 shows that the tag was compared and
    // the payload not taken over.
    auto other = Await<Other>([&](auto cb) { resources.LoadBinaryAsync<Other>("Records/rec", cb); });
    EXPECT_EQ(other.calls, 1);
    EXPECT_EQ(other.value.x, 0);
}

TEST_F(ShippedProviders, ResourcesGiveConfigurationObjectsWithTheirOverrides) {
    lm::ResourcesProvider resources;
    EXPECT_EQ(resources.LoadEngineObject<Rec>("Configs/Rec"), Rec{3});
    // Unlike LoadJsonAsync, which falls back to a default Rec, a broken or absent object gives
    // nullopt here.
    EXPECT_EQ(resources.LoadEngineObject<Rec>("Configs/Bad"), std::nullopt);
    EXPECT_EQ(resources.LoadEngineObject<Rec>("Configs/None"), std::nullopt);
    // In name order; the asset that is not JSON is left out.
    EXPECT_EQ(resources.LoadEngineObjects<Rec>("Configs"), (std::vector<Rec>{{4}, {3}}));
    EXPECT_TRUE(resources.LoadEngineObjects<Rec>("Nothing").empty());

    // Keyed by resource name. The file still says 3, so the 8 from both the direct and the
    // asynchronous load can only come from the override.
    engine::Resources::SetOverrides(engine::Json{{"Configs/Rec", {{"v", 8}}}});
    EXPECT_EQ(resources.LoadEngineObject<Rec>("Configs/Rec"), Rec{8});
    auto later = Await<std::optional<Rec>>([&](auto cb) { resources.LoadEngineObjectAsync<Rec>("Configs/Rec", cb); });
    EXPECT_EQ(later.calls, 1);
    EXPECT_FALSE(later.duringCall);
    EXPECT_EQ(later.value, Rec{8});
}

TEST_F(ShippedProviders, StreamingFilesFailWithTheServerProvidersValues) {
    lm::StreamingAssetsProvider provider(nullptr, nullptr);
    // Has to exist before the first load, since the count at the end covers the whole table.
    lmtest::LogCapture log;
    struct Case {
        std::string path;
        std::string text;                  // the empty text on failure
        std::optional<std::string> bytes;  // none on failure
    };
    // A missing file, an empty file and a path leading outside are all failures. The two relative
    // and full spellings of l_0.dat reach the same content.
    const Case cases[] = {
        {streaming + "/levels/s/l_0.dat", R"({"v": 9})", R"({"v": 9})"},
        {"levels/s/l_0.dat", R"({"v": 9})", R"({"v": 9})"},  // relative to the streaming assets
        {streaming + "/levels/s/none.dat", "", std::nullopt},
        {streaming + "/empty.dat", "", std::nullopt},
        {streaming + "/../secret.txt", "", std::nullopt},
        {streaming + "/link.txt", "", std::nullopt},  // a link that leads outside
        {assets / "secret.txt", "", std::nullopt},
    };
    for (const auto& c : cases) {
        auto text = Await<std::optional<std::string>>([&](auto cb) { provider.LoadStringAsync(c.path, cb); });
        auto bytes = Await<std::optional<Bytes>>([&](auto cb) { provider.LoadBytesAsync(c.path, cb); });
        EXPECT_EQ(text.calls, 1) << c.path;
        EXPECT_FALSE(text.duringCall) << c.path;
        // A failed text load reports an empty string, not nullopt; the expected value is wrapped
        // in a filled optional so that the two do not compare equal.
        EXPECT_EQ(text.value, std::optional<std::string>(c.text)) << c.path;
        EXPECT_EQ(bytes.calls, 1) << c.path;
        EXPECT_EQ(bytes.value ? std::optional<std::string>(lm::detail::ToText(*bytes.value)) : std::nullopt, c.bytes)
            << c.path;
    }
    // The three are the ".." path, the link and the absolute path. The missing and the empty file
    // fail without this message, or the count would be above 6.
    EXPECT_EQ(log.Count({"outside the streaming assets"}), 6);  // three paths, a text and a bytes load each
}

TEST_F(ShippedProviders, StreamingJsonAndBinaryRecordsOrTheDefault) {
    lm::StreamingAssetsProvider provider(nullptr, nullptr);
    auto json = Await<Rec>([&](auto cb) { provider.LoadJsonAsync<Rec>(streaming + "/levels/s/l_0.dat", cb); });
    EXPECT_EQ(json.value, Rec{9});
    // A binary record is no JSON, so this gives the default and not the 11 stored in it.
    auto notJson = Await<Rec>([&](auto cb) { provider.LoadJsonAsync<Rec>(streaming + "/rec.bin", cb); });
    EXPECT_EQ(notJson.calls, 1);
    EXPECT_EQ(notJson.value, Rec{});
    auto record = Await<Rec>([&](auto cb) { provider.LoadBinaryAsync<Rec>(streaming + "/rec.bin", cb); });
    EXPECT_EQ(record.calls, 1);
    EXPECT_TRUE(record.mainThread);
    EXPECT_EQ(record.value, Rec{11});
    // Three ways to fail: a record with another tag, no file, and a file with no bytes. Each still
    // reports once, after the call.
    for (const char* file : {"/other.bin", "/none.bin", "/empty.dat"}) {
        auto r = Await<Rec>([&](auto cb) { provider.LoadBinaryAsync<Rec>(streaming + file, cb); });
        EXPECT_EQ(r.calls, 1) << file;
        EXPECT_FALSE(r.duringCall) << file;
        EXPECT_EQ(r.value, Rec{}) << file;
    }
}

TEST_F(ShippedProviders, TheShippedListAnswersForFullAndRelativePaths) {
    lm::StreamingAssetsProvider provider(nullptr, nullptr);
    // Asserted because the loop below dereferences it.
    ASSERT_TRUE(provider.Config());
    struct Case {
        std::string path;
        bool isFullPath;
        bool listed;
    };
    // With isFullPath the streaming folder and the leading slash are dropped and backslashes count
    // as slashes, leaving "levels/s/l_0.dat" to look up. Without it the path is looked up as it
    // stands, so the full path is not found.
    const Case cases[] = {
        {streaming + "/levels/s/l_0.dat", true, true},
        {streaming + "\\levels\\s\\l_0.dat", true, true},
        {streaming + "/a b/c.dat", true, true},
        {"levels/s/l_0.dat", false, true},
        {"/levels/s/l_0.dat", true, true},
        {streaming + "/levels/s/l_1.dat", true, false},
        {streaming + "/levels/s/l_0.dat", false, false},
        {streaming, true, false},  // nothing left after the folder
        {"", true, false},
        {streaming + "/", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(provider.Config()->IsFileExits(c.path, c.isFullPath), c.listed) << c.path << " " << c.isFullPath;
        EXPECT_EQ(provider.IsFileExist(c.path, c.isFullPath), c.listed) << c.path << " " << c.isFullPath;
    }

    // The second provider is made after the list is gone. l_0.dat is still on disk, so its "not
    // there" shows that the list decides and not the folder.
    fs::remove(assets / "Resources/StreamingConfig.json");
    lm::StreamingAssetsProvider without(nullptr, nullptr);
    EXPECT_FALSE(without.Config());
    EXPECT_FALSE(without.IsFileExist(streaming + "/levels/s/l_0.dat", true));
    // The dictionary must be an object of paths; an array in its place gives no configuration.
    EXPECT_FALSE(lm::StreamingConfig::FromJson(engine::Json{{"_embeddedPathDictionary", {1, 2}}}));
}
