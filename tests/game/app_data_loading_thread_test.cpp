// The level loading chain and the progress file through the data layer's
// queue, end to end: a temporary data folder, the shipped levels, and level
// hosts on loopback serving what the level-host packer made.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "data/CryptoJsStaticHelper.h"
#include "data/DM.h"
#include "engine/io/Resources.h"
#include "engine/net/HttpClient.h"
#include "game/AppData.h"
#include "game/level/LevelCheck.h"
#include "support/LoopbackHttp.h"
#include "tools/RunCommand.h"

namespace {
namespace fs = std::filesystem;
using Client::AppData;
using lm::DM;
using lm::ProgressManager::LevelModel;
using lm::ProgressManager::LevelProgress;
using Strings = std::vector<std::string>;

// Shipped() covers levels 0 to 59, so a request for 60 can be met only by a level host or by a
// copy cached earlier.
constexpr int kHostLevel = 60;  // the first level that is not shipped

std::string Shipped(int n) {
    return lmtest::SourceDir() + "/assets/StreamingAssets/levels/s/l_" + std::to_string(n) + ".dat";
}

// Connecting to a loopback port with no listener is refused at once, so a failing host costs a
// test no long timeout.
std::string Refused() { return "http://127.0.0.1:" + std::to_string(lmtest::ClosedLoopbackPort()) + "/"; }

// A level host on loopback: the packed folder, or one fixed answer for every level.
class LevelHost {
public:
    // The handler runs on one of the server's threads while the test thread reads the counter and
    // may change the answer, hence the atomic and the mutex. It captures this, so the object has
    // to stay where it was built; the fixture keeps it in a unique_ptr.
    explicit LevelHost(std::string folder) : _folder(std::move(folder)) {
        _http.Server().Get(R"(/db/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            // rfind with position 0 is a starts-with test: /db/themegroup/s/60/60 counts, while
            // the host-list query /db/servers does not. The count rises before the answer is
            // chosen, so a request that ends in 404 counts too.
            if (req.matches[1].str().rfind("themegroup/", 0) == 0) ++gets;  // level requests only
            std::string body;
            {
                // AnswerAlways may replace the text from the test thread, so the choice and the
                // copy are made under the lock.
                std::lock_guard lock(_m);
                if (_fixed) {
                    body = *_fixed;
                } else {
                    const std::string file = _folder + "/db/" + req.matches[1].str();
                    std::error_code ec;
                    // The overload with an error code keeps a failed lookup from throwing inside
                    // the handler; a path with no packed file just answers 404.
                    if (!fs::is_regular_file(file, ec)) {
                        res.status = 404;
                        return;
                    }
                    body = lmtest::ReadFile(file);
                }
            }
            res.set_content(body, "text/plain");
        });
        // A constructor cannot use ASSERT_TRUE, because the fatal macros return from the function
        // with a value-less return that gtest does not allow here.
        EXPECT_TRUE(_http.Start());
    }
    // Replaces the packed folder for all later requests, /db/servers included, since the route
    // matches everything under /db/. There is no way back, but each test gets a new host from
    // SetUp.
    void AnswerAlways(std::string text) {
        std::lock_guard lock(_m);
        _fixed = std::move(text);
    }
    std::string Url() const { return _http.Url("/"); }
    std::atomic<int> gets{0};

private:
    lmtest::LoopbackHttp _http;
    std::string _folder;
    std::mutex _m;
    std::optional<std::string> _fixed;
};

class AppDataLoading : public ::testing::Test {
protected:
    // The LocalContainer folder is wiped so that a level, host list or snapshot left by an earlier
    // test cannot answer for this one. No AppData is made here: each test calls Start with the
    // hosts it needs, after the packed folder is ready.
    void SetUp() override {
        lmtest::StartGameRemote();
        DM::Initialize();
        fs::remove_all(DM::PersistentPath() + "/LocalContainer");
        shipped = *lm::EmbeddedPath::Load();
        PackHost();
        host = std::make_unique<LevelHost>(dir / "host");
    }
    void TearDown() override {
        // Let every queued task end before the hosts and the folders go.
        lmtest::PumpUntil([] {
            // TasksLeft is compared with the slot count, so a provider is idle when all of its
            // slots are free, not when the number reaches zero. One busy provider keeps the wait
            // going, for at most 20 seconds.
            for (auto p : {lm::OrderTaskProvider::Files, lm::OrderTaskProvider::Server, lm::OrderTaskProvider::ServersAll})
                if (DM::OrderTask()->TasksLeft(p) != lm::OrderTask::SlotCount(p)) return false;
            return true;
        }, 20.0);
        // AppData goes before the host it talks to. The overrides are cleared so that the host
        // list of this test does not reach the next one.
        data.reset();
        host.reset();
        engine::Resources::SetOverrides(engine::Json::object());
        engine::net::HttpClient::Shutdown();
    }

    // AppData over the given default level hosts.
    void Start(const Strings& defaultHosts) {
        engine::Json urls = engine::Json::array();
        for (const auto& h : defaultHosts) urls.push_back(h);
        // Only the default host list is replaced; fields not named here, such as the pass phrase,
        // still come from the asset, which is why the client can decrypt what PackHost encrypted.
        engine::Resources::SetOverrides({{"Configs/ScriptablePaths", {{"_serverDefaultUrls", urls}}}});
        data = std::make_unique<AppData>();
        data->SetEmbeddedPath(&shipped);
        data->Initialize();
    }

    // Levels 0..kHostLevel packed; level kHostLevel is shipped level 0 under the key 777.
    void PackHost() {
        const std::string levels = dir / "levels";
        for (int n = 0; n < kHostLevel; ++n)
            lmtest::WriteFile(levels + "/l_" + std::to_string(n) + ".dat", lmtest::ReadFile(Shipped(n)));
        // Built from a shipped level so that it is known to pass the check. The key 777 marks it,
        // so a test can recognise it after packing, download and caching.
        auto extra = lm::LevelCheck::FromText(lmtest::ReadFile(Shipped(0)), "shipped");
        ASSERT_TRUE(extra);
        extra->Key = 777;
        lmtest::WriteFile(levels + "/l_" + std::to_string(kHostLevel) + ".dat", extra->ToJsonText());
        // The packer gets the phrase that the client reads from its own settings; with any other
        // one the downloaded levels would not decrypt.
        lmtest::WriteFile(dir / "pass", Client::FileManager::ScriptablePaths::Load().ServerPassPhrase() + "\n");
        const std::string tool = std::string(LM_BINARY_DIR) + "/levelpack";
        auto r = lmtest::RunCommand(lmtest::ShellQuote(tool) + " --levels " + lmtest::ShellQuote(levels) + " --out " +
                                    lmtest::ShellQuote(dir / "host") + " --pass-file " +
                                    lmtest::ShellQuote(dir / "pass") + " 2>&1");
        // A fatal failure leaves only PackHost, so SetUp still creates the host, but gtest then
        // skips the test body. The message includes the tool's error output because of the 2>&1
        // above.
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }

    // An empty result means that the callback did not come within 30 seconds. It equals neither
    // true nor false, so a comparison with either one fails on a timeout.
    std::optional<bool> Preload(int n) {
        std::optional<bool> result;
        data->PreloadLevel(n, n, nullptr, [&](bool ok) { result = ok; });
        lmtest::PumpUntil([&] { return result.has_value(); }, 30.0);
        return result;
    }
    template <typename Call>
    std::optional<LevelModel> Load(Call call) {
        // A separate flag is needed because an empty level is a valid answer and cannot stand for
        // "not called yet". On a timeout the result is empty as well, but the expectation below
        // records the failure.
        bool done = false;
        std::optional<LevelModel> level;
        call([&](std::optional<LevelModel> l) {
            level = std::move(l);
            done = true;
        });
        EXPECT_TRUE(lmtest::PumpUntil([&] { return done; }, 30.0));
        return level;
    }
    // With skipEmbedded set, only the cached copy can serve; without it, the shipped copy steps in
    // when the cache has no sound file.
    std::optional<LevelModel> Local(int n, bool skipEmbedded) {
        return Load([&](auto cb) { data->LoadLocalLevel(n, cb, skipEmbedded); });
    }
    std::optional<LevelModel> FromHosts(int n) {
        return Load([&](auto cb) { data->LoadServerLevel(n, n, nullptr, cb); });
    }

    // Members are destroyed in reverse order, so AppData goes before the EmbeddedPath it points
    // to, and the temporary folder goes last.
    lmtest::TempDir dir;
    lm::EmbeddedPath shipped;
    std::unique_ptr<LevelHost> host;
    std::unique_ptr<AppData> data;
};

TEST_F(AppDataLoading, TheFirstHostFailsTheSecondAnswersLeadsAndTheLevelIsCached) {
    const std::string refused = Refused();
    Start({refused, host->Url()});
    ASSERT_FALSE(data->IsExistLevel(kHostLevel));

    EXPECT_EQ(Preload(kHostLevel), true);
    EXPECT_EQ(host->gets.load(), 1);
    // The list was given as the refused host and then this one, so finding this one in front shows
    // that the host that answered was moved ahead.
    EXPECT_EQ(lm::ServerProvider::Hosts().front(), host->Url());
    // Cached as a checked JSON record, found on the device from now on.
    auto cached = lm::LevelCheck::FromText(lmtest::ReadFile(data->CachedLevelPath(kHostLevel)), "cache");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->Key, 777);
    EXPECT_TRUE(data->IsExistLevel(kHostLevel));
    auto local = Local(kHostLevel, true);
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, *cached);

    // The prefetch of a cached level (and of a shipped one) sends no request.
    EXPECT_EQ(Preload(kHostLevel), true);
    EXPECT_EQ(Preload(7), true);
    EXPECT_EQ(host->gets.load(), 1);

    // The host-only load hands the level on without touching the cache.
    fs::remove(data->CachedLevelPath(kHostLevel));
    auto served = FromHosts(kHostLevel);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->Key, 777);
    EXPECT_FALSE(fs::exists(data->CachedLevelPath(kHostLevel)));
}

TEST_F(AppDataLoading, ShippedLevelsAreReadFromTheShippedCopy) {
    Start({host->Url()});
    const auto expected = lm::LevelCheck::FromText(lmtest::ReadFile(Shipped(5)), "source");
    // Without this guard a failed parse would make expected empty, and the comparisons below would
    // pass on two empty values.
    ASSERT_TRUE(expected);
    EXPECT_EQ(Load([&](auto cb) { data->LoadEmbeddedLevel(5, cb); }), expected);
    EXPECT_EQ(Local(5, false), expected);
    EXPECT_EQ(Local(5, true), std::nullopt) << "only shipped, and the shipped copy is skipped";
    // Level 60 is not shipped, and the embedded load does not turn to a host for it: the request
    // count below stays 0.
    EXPECT_EQ(Load([&](auto cb) { data->LoadEmbeddedLevel(kHostLevel, cb); }), std::nullopt);
    EXPECT_EQ(host->gets.load(), 0);
}

TEST_F(AppDataLoading, HostAnswersThatAreNoLevelFailAndCacheNothing) {
    const std::string pass = Client::FileManager::ScriptablePaths::Load().ServerPassPhrase();
    using Crypto = lm::StaticHelpers::CryptoJsStaticHelper;
    // Valid JSON but no playable level: the word AB has two letters, while the matrix and its
    // index path have one cell.
    const std::string unplayable =
        R"({"key":5,"level":{"matrix":[["A"]],"indices":[[[0,0]]],"words":["AB"],"questions":["q"]}})";
    const std::string good = lmtest::ReadFile(Shipped(0));
    // Each answer breaks at another step: text that is no ciphertext, a decrypted level that fails
    // the check, a sound level under the wrong phrase, and cut-off JSON under the right one.
    for (const std::string& answer : Strings{"<html>oops</html>", Crypto::EncryptAes(unplayable, pass),
                                             Crypto::EncryptAes(good, "another-passphrase"),
                                             Crypto::EncryptAes("{\"key\":", pass)}) {
        SCOPED_TRACE(answer.substr(0, 40));
        host->AnswerAlways(answer);
        Start({host->Url()});
        EXPECT_EQ(Preload(kHostLevel), false);
        EXPECT_FALSE(fs::exists(data->CachedLevelPath(kHostLevel)));
        EXPECT_EQ(FromHosts(kHostLevel), std::nullopt);
    }
}

TEST_F(AppDataLoading, OfflineNoHostAnswersAndTheLoadFails) {
    // Both entries fail on connecting, so the preload has to run out of hosts and report false
    // instead of leaving its callback waiting.
    Start({Refused(), Refused()});
    EXPECT_EQ(Preload(kHostLevel), false);
    EXPECT_EQ(FromHosts(kHostLevel), std::nullopt);
    EXPECT_EQ(Local(kHostLevel, false), std::nullopt);
    EXPECT_FALSE(data->IsExistLevel(kHostLevel));
}

TEST_F(AppDataLoading, ADamagedCachedLevelIsRemovedAndLoadedAgain) {
    Start({host->Url()});
    const auto shipped3 = lm::LevelCheck::FromText(lmtest::ReadFile(Shipped(3)), "source");
    // The three kinds of damage are JSON cut off in the middle, an empty file, and well-formed
    // JSON whose level cannot be played.
    for (const std::string& damage :
         Strings{"{\"key\": 1, \"lev", "",
                 R"({"key":5,"level":{"matrix":[["A"]],"indices":[[[0,0]]],"words":["AB"],"questions":["q"]}})"}) {
        SCOPED_TRACE(damage);
        // A shipped level: the shipped copy takes over.
        lmtest::WriteFile(data->CachedLevelPath(3), damage);
        // The load itself must delete the bad file, as nothing else runs before the existence
        // check below.
        EXPECT_EQ(Local(3, false), shipped3);
        EXPECT_FALSE(fs::exists(data->CachedLevelPath(3)));

        // A downloaded level (its save's ".tmp" twin damaged too): gone from
        // the device, so the next preload fetches it again.
        lmtest::WriteFile(data->CachedLevelPath(kHostLevel), damage);
        // Both copies are damaged so that neither can serve the load. The preload at the end of a
        // round writes a sound file, which the next round damages again.
        lmtest::WriteFile(lm::FileProvider::TempPath(data->CachedLevelPath(kHostLevel)), damage);
        EXPECT_EQ(Local(kHostLevel, false), std::nullopt);
        EXPECT_FALSE(data->IsExistLevel(kHostLevel));
        EXPECT_EQ(Preload(kHostLevel), true);
        auto again = Local(kHostLevel, false);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Key, 777);
    }
}

TEST_F(AppDataLoading, APreloadChecksTheCachedFileSoTheLoadAfterItFindsALevel) {
    Start({host->Url()});
    const auto shipped3 = lm::LevelCheck::FromText(lmtest::ReadFile(Shipped(3)), "source");
    const std::string unplayable =
        R"({"key":5,"level":{"matrix":[["A"]],"indices":[[[0,0]]],"words":["AB"],"questions":["q"]}})";
    // Goes up by one per round for level 60 and not at all for level 3, so it ends at 3.
    int expectedGets = 0;
    for (const std::string& damage : Strings{"{\"key\": 1, \"lev", "", unplayable}) {
        SCOPED_TRACE(damage);
        // A downloaded level whose cached file (and the ".tmp" twin its save
        // leaves) is damaged: the preload fetches it again at once.
        lmtest::WriteFile(data->CachedLevelPath(kHostLevel), damage);
        lmtest::WriteFile(lm::FileProvider::TempPath(data->CachedLevelPath(kHostLevel)), damage);
        EXPECT_EQ(Preload(kHostLevel), true);
        EXPECT_EQ(host->gets.load(), ++expectedGets);
        auto level = Local(kHostLevel, true);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->Key, 777);

        // A shipped level: the damaged file goes and the shipped copy serves, with no request.
        lmtest::WriteFile(data->CachedLevelPath(3), damage);
        // No Local call comes first here, so the preload has to open and check the file; finding
        // that it exists would not be enough.
        EXPECT_EQ(Preload(3), true);
        EXPECT_FALSE(fs::exists(data->CachedLevelPath(3)));
        EXPECT_EQ(Local(3, false), shipped3);
        EXPECT_EQ(host->gets.load(), expectedGets);
    }
    // A sound cached file is read, not fetched again.
    EXPECT_EQ(Preload(kHostLevel), true);
    EXPECT_EQ(host->gets.load(), expectedGets);
}

TEST_F(AppDataLoading, TheHostListComesFromTheFileThenFromTheFirstHost) {
    lmtest::LoopbackHttp lister;
    const std::string listed = host->Url();
    std::atomic<int> asked{0};
    lister.Server().Get("/db/servers", [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        // The ftp entry is there to be dropped: only the http host may reach the active list and
        // the saved file.
        res.set_content("[\"" + listed + "\", \"ftp://nope.example/\"]", "application/json");
    });
    ASSERT_TRUE(lister.Start());
    const std::string saved = DM::PersistentPath() + "/LocalContainer/Saves/ser.dat";
    Start({lister.Url("/")});
    // Waiting for the request alone would be too early, because the handler counts it before the
    // client has received and saved the list.
    ASSERT_TRUE(lmtest::PumpUntil([&] { return asked.load() == 1 && fs::exists(saved); }, 20.0));
    EXPECT_EQ(lm::ServerProvider::Hosts(), Strings{listed});
    EXPECT_EQ(AppData::ReadHostList(lmtest::ReadFile(saved)), Strings{listed});
    // Levels now come from the listed host.
    EXPECT_EQ(Preload(kHostLevel), true);
    EXPECT_EQ(host->gets.load(), 1);
}

// Only the time varies, so comparing whole snapshots tells which save a load returned.
LevelProgress Snapshot(int time) {
    LevelProgress p;
    p.Number = 12;
    p.SizeX = 6;
    p.SizeY = 6;
    p.Time = time;
    p.InsertedWords = {{"FRIEND", 3, 11}};
    p.BoneKey = -1;
    return p;
}

TEST_F(AppDataLoading, TheProgressFileRoundTripsAndASnapshotSavedBeforeAWinDoesNotOutliveIt) {
    Start({Refused()});
    const std::string file = data->ProgressSaveFilePath();
    std::vector<std::string> events;

    auto loadProgress = [&] {
        bool done = false;
        std::optional<LevelProgress> got;
        data->LoadCurrentProgress([&](std::optional<LevelProgress> p) {
            got = std::move(p);
            done = true;
        });
        EXPECT_TRUE(lmtest::PumpUntil([&] { return done; }, 10.0));
        return got;
    };
    EXPECT_EQ(loadProgress(), std::nullopt) << "no file yet";

    data->SaveCurrentProgress(Snapshot(10), [&](bool ok) { events.push_back(ok ? "saved 10" : "failed 10"); });
    ASSERT_TRUE(lmtest::PumpUntil([&] { return events.size() == 1; }, 10.0));
    EXPECT_TRUE(data->IsExistCurrentProgress());
    EXPECT_EQ(loadProgress(), Snapshot(10));

    // The win: the last snapshot and the removal ordered in the same frame.
    events.clear();
    data->SaveCurrentProgress(Snapshot(11), [&](bool ok) { events.push_back(ok ? "saved 11" : "failed 11"); });
    data->SaveCurrentProgress(Snapshot(12), [&](bool ok) { events.push_back(ok ? "saved 12" : "failed 12"); });
    data->RemoveCurrentProgress([&](bool ok) { events.push_back(ok ? "removed" : "not removed"); });
    // All three callbacks must come, but only the last is pinned: how the two overtaken saves
    // report is left open.
    ASSERT_TRUE(lmtest::PumpUntil([&] { return events.size() == 3; }, 10.0));
    EXPECT_EQ(events.back(), "removed");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_directory(data->ProgressSavePath()));
    // An empty folder also rules out a temporary file beside the snapshot, from which the finished
    // level could come back.
    EXPECT_TRUE(fs::is_empty(data->ProgressSavePath()));
    EXPECT_EQ(loadProgress(), std::nullopt);

    // The next level's first snapshot, ordered while a removal waits, comes after it.
    events.clear();
    data->SaveCurrentProgress(Snapshot(20), [&](bool ok) { events.push_back(ok ? "saved 20" : "failed 20"); });
    data->RemoveCurrentProgress([&](bool ok) { events.push_back(ok ? "removed" : "not removed"); });
    data->SaveCurrentProgress(Snapshot(1), [&](bool ok) { events.push_back(ok ? "saved 1" : "failed 1"); });
    ASSERT_TRUE(lmtest::PumpUntil([&] { return events.size() == 3; }, 10.0));
    // The whole order is compared, since a removal that ran after the last save would delete the
    // new level's snapshot.
    EXPECT_EQ(events, (Strings{"saved 20", "removed", "saved 1"}));
    EXPECT_EQ(loadProgress(), Snapshot(1));

    // A damaged file reads as none; removal with no folder is no error.
    lmtest::WriteFile(file, "not a snapshot");
    EXPECT_EQ(loadProgress(), std::nullopt);
    fs::remove_all(data->ProgressSavePath());
    events.clear();
    data->RemoveCurrentProgress([&](bool ok) { events.push_back(ok ? "removed" : "not removed"); });
    // There is no pump between the call and this check, so with the folder gone the callback has
    // to run inside the call.
    EXPECT_EQ(events, Strings{"removed"});
}

}  // namespace
