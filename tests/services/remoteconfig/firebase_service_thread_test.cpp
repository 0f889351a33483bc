// The device's remote-config service over the Firebase stand-in: its sources
// (the "RemoteConfigValues" asset in a temporary assets folder and a loopback
// HTTP source), the fetch statuses and activation results the device back end
// relies on, fetched and active values kept apart on disk, and the back end
// itself reading them. Real time passes for the HTTP answers (bounded waits).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TestKeys.h"
#include "engine/io/AppFolders.h"
#include "engine/json/Json.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/sdk/Firebase.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigPlatform.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigService.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

namespace lm {
// Lives in the enum's namespace so that failed comparisons show a word instead of raw bytes.
inline void PrintTo(RemoteFetchStatus s, std::ostream* os) {
    *os << (s == RemoteFetchStatus::Success ? "success" : s == RemoteFetchStatus::Failure ? "failure" : "pending");
}
}  // namespace lm

namespace {
namespace fb = engine::sdk::firebase;
using lm::RemoteFetchStatus;
using Values = std::map<std::string, std::string>;

// A device of its own: data and assets in a temporary folder, online. The
// process's folders come back when it goes.
class Device {
public:
    // The old paths are read in the initialiser list, before the body points the folders
    // elsewhere. Reading them later would save the temporary ones.
    Device() : _oldData(engine::AppFolders::PersistentDataPath()), _oldAssets(engine::AppFolders::AssetsPath()) {
        engine::AppFolders::Configure(_dir / "data", _dir / "assets");
        engine::native::SetConnectivity(std::make_shared<engine::native::FakeConnectivity>());
        // Comes after the new folders are set, so that Firebase drops what it held in memory and
        // starts from this device's empty disk.
        fb::Restart();
    }
    ~Device() {
        // Drops the values held in memory, so the next test does not inherit them. The temporary
        // folder goes last, as a member, once the paths no longer point to it.
        fb::Restart();
        engine::AppFolders::Configure(_oldData, _oldAssets);
    }
    void WriteAsset(const std::string& text) const {
        lmtest::WriteFile(_dir / "assets/Resources/RemoteConfigValues.json", text);
    }
    std::string CachePath() const { return _dir / "data/firebase/remote_config.json"; }

private:
    // Declared first, so the folder exists when the constructor's body builds paths from it.
    lmtest::TempDir _dir;
    std::string _oldData, _oldAssets;
};

// A loopback source whose answers the test sets per path.
class Source {
public:
    Source() {
        // One route serves all names: the word after the slash is the key into the answers, so /ok
        // looks up "ok".
        _http.Server().Get(R"(/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            // The server handles requests on threads of its own while the test may be changing
            // answers, so both sides take the lock.
            std::lock_guard lock(_m);
            auto it = _answers.find(req.matches[1]);
            if (it == _answers.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/json");
        });
        // The route is registered before the server starts, so no request can come in ahead of it.
        // Tests assert started before they rely on the URLs.
        started = _http.Start();
    }
    // Replaces an earlier answer of the same name, which lets a test change the source between two
    // fetches.
    void Answer(const std::string& name, std::string body, int status = 200) {
        std::lock_guard lock(_m);
        _answers[name] = {status, std::move(body)};
    }
    std::string Url(const std::string& name) const { return _http.Url("/" + name); }
    bool started = false;

private:
    lmtest::LoopbackHttp _http;
    std::mutex _m;
    std::map<std::string, std::pair<int, std::string>> _answers;
};

// Builds the asset's text by joining pieces: values has to be JSON already, and the url is put
// between quotes without escaping.
std::string AssetWithUrl(const std::string& url, const std::string& values = "{}") {
    return R"({"values": )" + values + R"(, "url": ")" + url + R"("})";
}

struct Outcome {
    std::optional<RemoteFetchStatus> status;
    std::optional<bool> activated;
};

// Turns the asynchronous fetch into a plain call by pumping frames until the callback has come. If
// the wait runs out, the expectation fails and Pending is returned, which neither success nor
// failure checks accept.
RemoteFetchStatus Fetch(lm::IRemoteConfigService& service) {
    std::optional<RemoteFetchStatus> status;
    service.FetchAsync(std::chrono::seconds(0), [&](RemoteFetchStatus s) { status = s; });
    EXPECT_TRUE(lmtest::PumpUntil([&] { return status.has_value(); }, 20));
    return status.value_or(RemoteFetchStatus::Pending);
}

// The same for activation. A wait that runs out counts as false, besides failing the expectation.
bool Activate(lm::IRemoteConfigService& service) {
    std::optional<bool> activated;
    service.ActivateAsync([&](bool a) { activated = a; });
    EXPECT_TRUE(lmtest::PumpUntil([&] { return activated.has_value(); }, 20));
    return activated.value_or(false);
}

// Asks the Firebase layer directly, not the service, so the whole set can be compared and an
// unexpected extra key is noticed.
Values Active() {
    Values out;
    for (const auto& [k, v] : fb::RemoteConfig::AllValues()) out[k] = v.StringValue();
    return out;
}

// For each source it first puts a known value in force, then fetches from the source under test
// and activates. A success replaces the whole set, so "k" disappears. A failure has to leave "k"
// as it was.
TEST(FirebaseRemoteConfigService, EachSourceEndsItsFetchWithTheStatusTheBackEndReads) {
    Source source;
    ASSERT_TRUE(source.started);
    source.Answer("ok", R"({"hint_cost": 20, "extra": "y"})");
    // Cut off before its closing brace, so it does not parse, unlike the next one, which parses
    // but is no object.
    source.Answer("broken", R"({"hint_cost": 2)");
    source.Answer("array", R"([1, 2])");
    // The body would be usable, so a failure here can only come from the status.
    source.Answer("error", R"({"hint_cost": 20})", 500);
    const std::string closed = "http://127.0.0.1:" + std::to_string(lmtest::ClosedLoopbackPort()) + "/rc";
    const Values before = {{"k", "old"}};

    struct Case {
        const char* name;
        std::string asset;
        std::optional<Values> fetched;  // none: the fetch fails
        const char* logged = nullptr;   // a warning that says why
    };
    // Values end up as texts: 0.5 becomes "0.5", true becomes "true", an object its compact JSON,
    // and a null is left out. With both sources, the answer is laid over the asset's values:
    // hint_cost 20 wins over 15, name stays and extra is added.
    const std::vector<Case> cases = {
        {"no values", "{}", Values{}},
        {"values of every kind",
         R"({"values": {"hint_cost": 15, "ratio": 0.5, "name": "x", "flag": true, "rules": {"a": [1]}, "gone": null}})",
         Values{{"hint_cost", "15"}, {"ratio", "0.5"}, {"name", "x"}, {"flag", "true"}, {"rules", R"({"a":[1]})"}}},
        {"answer over values", AssetWithUrl(source.Url("ok"), R"({"hint_cost": 15, "name": "x"})"),
         Values{{"hint_cost", "20"}, {"name", "x"}, {"extra", "y"}}},
        {"broken asset file", R"({"values": {"hint_cost": )", std::nullopt, "missing or not a JSON object"},
        {"values not an object", R"({"values": [1]})", std::nullopt, "is not an object"},
        {"broken JSON answer", AssetWithUrl(source.Url("broken")), std::nullopt, "not a JSON object"},
        {"answer not an object", AssetWithUrl(source.Url("array")), std::nullopt, "not a JSON object"},
        {"error status", AssetWithUrl(source.Url("error")), std::nullopt, "status 500"},
        {"unreachable url", AssetWithUrl(closed), std::nullopt, "did not answer (Connection)"},
        {"plain http to another host", AssetWithUrl("http://config.example.com/rc"), std::nullopt, "refused"},
        {"url not a text", R"({"url": 5})", std::nullopt, "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device per case, so nothing cached by one case can be served in the next.
        Device device;
        lm::FirebaseRemoteConfigService service;
        device.WriteAsset(R"({"values": {"k": "old"}})");
        // Asserted, since the check on kept values means nothing unless "old" is really active
        // first.
        ASSERT_EQ(Fetch(service), RemoteFetchStatus::Success);
        ASSERT_TRUE(Activate(service));

        device.WriteAsset(c.asset);
        // Begins after the first fetch, so only messages of the fetch under test are counted.
        lmtest::LogCapture log;
        const auto status = Fetch(service);
        EXPECT_EQ(status, c.fetched ? RemoteFetchStatus::Success : RemoteFetchStatus::Failure);
        EXPECT_EQ(service.LastFetchStatus(), status);
        if (c.logged) {
            // Exactly one line has to hold both texts: the failure is reported once and with its
            // reason.
            EXPECT_EQ(log.Count({"[Firebase] remote config", c.logged}), 1);
        }
        // A failed fetch leaves the earlier values, which activation keeps in force.
        EXPECT_TRUE(Activate(service));
        // Without expected values the fetch was meant to fail, and the set from before has to be
        // active still.
        EXPECT_EQ(Active(), c.fetched.value_or(before));
    }
}

// Activation depends on whether any fetch has ever succeeded, not on the latest status or on how
// many values came. A failed first fetch therefore still leaves it false.
TEST(FirebaseRemoteConfigService, ActivationReportsFalseUntilSomeFetchHasSucceeded) {
    Device device;
    lm::FirebaseRemoteConfigService service;
    EXPECT_EQ(service.LastFetchStatus(), RemoteFetchStatus::Pending);
    EXPECT_FALSE(Activate(service));
    device.WriteAsset("not json");
    EXPECT_EQ(Fetch(service), RemoteFetchStatus::Failure);
    EXPECT_FALSE(Activate(service));

    // A fetch that brings no values still makes its (empty) values the active ones.
    device.WriteAsset("{}");
    EXPECT_EQ(Fetch(service), RemoteFetchStatus::Success);
    EXPECT_TRUE(Activate(service));
    EXPECT_TRUE(Activate(service));  // already active: still true
    EXPECT_FALSE(service.HasValue("k"));
}

// The typed getters convert the stored text on reading. A text that does not convert as a whole
// gives nothing, while GetString still returns it.
TEST(FirebaseRemoteConfigService, ReadingsOfTheActiveValues) {
    Device device;
    lm::FirebaseRemoteConfigService service;
    device.WriteAsset(R"({"values": {"n": 42, "big": 5000000000, "f": 0.25, "t": "12abc", "e": ""}})");
    ASSERT_EQ(Fetch(service), RemoteFetchStatus::Success);
    EXPECT_FALSE(service.HasValue("n"));  // fetched, not yet active
    // Both the presence check and the getter ignore values that were fetched but not activated.
    EXPECT_EQ(service.GetLong("n"), std::nullopt);
    ASSERT_TRUE(Activate(service));

    EXPECT_TRUE(service.HasValue("n"));
    EXPECT_EQ(service.GetLong("n"), 42);
    EXPECT_EQ(service.GetDouble("n"), 42.0);
    // Beyond the 32-bit range, so it shows that GetLong really reads 64 bits.
    EXPECT_EQ(service.GetLong("big"), 5000000000);
    // No rounding: "0.25" is not a whole number, so it is not read as 0.
    EXPECT_EQ(service.GetLong("f"), std::nullopt);
    EXPECT_EQ(service.GetDouble("f"), 0.25);
    EXPECT_EQ(service.GetLong("t"), std::nullopt);
    EXPECT_EQ(service.GetDouble("t"), std::nullopt);
    EXPECT_EQ(service.GetString("t"), "12abc");
    // A key with an empty text is present and reads as "". An absent key has no value at all.
    EXPECT_TRUE(service.HasValue("e"));
    EXPECT_EQ(service.GetString("e"), "");
    EXPECT_FALSE(service.HasValue("absent"));
    EXPECT_EQ(service.GetString("absent"), std::nullopt);
}

// Goes through three process lives on one device. Fetched and active values are two sets on disk,
// so a fetch made before a restart can still be activated after it.
TEST(FirebaseRemoteConfigService, FetchedAndActiveValuesAreKeptApartOnDiskAndSurviveARestart) {
    Source source;
    ASSERT_TRUE(source.started);
    Device device;
    device.WriteAsset(AssetWithUrl(source.Url("rc")));
    lm::FirebaseRemoteConfigService service;

    source.Answer("rc", R"({"hint_cost": 20})");
    ASSERT_EQ(Fetch(service), RemoteFetchStatus::Success);
    ASSERT_TRUE(Activate(service));
    source.Answer("rc", R"({"hint_cost": 30})");
    ASSERT_EQ(Fetch(service), RemoteFetchStatus::Success);
    // The second fetch brought 30, but it is not active yet, so the reader still sees 20.
    EXPECT_EQ(service.GetLong("hint_cost"), 20);

    // A new process: the fetched values wait on disk beside the active ones.
    fb::Restart();
    // The status belongs to the process and is not stored, unlike the values.
    EXPECT_EQ(service.LastFetchStatus(), RemoteFetchStatus::Pending);
    EXPECT_EQ(service.GetLong("hint_cost"), 20);
    auto cache = engine::ParseJson(lmtest::ReadFile(device.CachePath()));
    ASSERT_TRUE(cache);
    // The cache keeps the values as texts, so the number 20 comes back as "20".
    EXPECT_EQ((*cache)["active"], engine::Json({{"hint_cost", "20"}}));
    EXPECT_EQ((*cache)["fetched"], engine::Json({{"hint_cost", "30"}}));
    // No fetch has been made in this process: the 30 comes from the fetched set on disk.
    ASSERT_TRUE(Activate(service));
    EXPECT_EQ(service.GetLong("hint_cost"), 30);

    // Another process whose source is gone: the fetch fails, the values stay.
    fb::Restart();
    // The server still answers with status 200, but the body is an unfinished object, so the fetch
    // fails on its content.
    source.Answer("rc", "{", 200);
    EXPECT_EQ(Fetch(service), RemoteFetchStatus::Failure);
    // True because the stored values of the earlier fetch are still there.
    EXPECT_TRUE(Activate(service));
    EXPECT_EQ(service.GetLong("hint_cost"), 30);
}

// Restarts right after a fetch was started. The late answer must not call the old callback, change
// the status or leave values to activate.
TEST(FirebaseRemoteConfigService, AnAnswerStillOnItsWayAtARestartIsDropped) {
    Source source;
    ASSERT_TRUE(source.started);
    Device device;
    device.WriteAsset(AssetWithUrl(source.Url("slow")));
    lm::FirebaseRemoteConfigService service;
    source.Answer("slow", R"({"k": "late"})");
    bool called = false;
    service.FetchAsync(std::chrono::seconds(0), [&](RemoteFetchStatus) { called = true; });
    fb::Restart();
    // The callback is expected not to come, so this waits out its whole limit. That is why the
    // limit is short.
    EXPECT_FALSE(lmtest::PumpUntil([&] { return called; }, 1.0));
    EXPECT_EQ(service.LastFetchStatus(), RemoteFetchStatus::Pending);
    EXPECT_FALSE(service.HasValue("k"));
    EXPECT_FALSE(Activate(service));
}

// ---- The device back end over the service

using lmtest::TestKey;
using Shared = lm::ARemoteConfigPlatform<>;

// Records the two events shared by the back ends as short texts, so that a test can compare both
// their results and their order.
struct Outcomes {
    std::vector<std::string> events;
    engine::ConnectionSet connections;
    // The handlers capture this, so the object has to stay where it was built, and it is created
    // before the platform starts so that no event is missed.
    Outcomes() {
        connections += Shared::OnCacheActivate.Connect([this](bool v) { events.push_back(v ? "cache:1" : "cache:0"); });
        connections += Shared::OnFetchComplete.Connect([this](bool v) { events.push_back(v ? "fetch:1" : "fetch:0"); });
    }
};

// Follows values from the source through the service to the typed getters. Numbers that do not fit
// the type of their key fall back to the default instead of being cut down.
TEST(FirebaseDeviceBackEnd, AFetchedValueIsServedAndOneOutOfRangeReadsAsTheDefault) {
    Source source;
    ASSERT_TRUE(source.started);
    source.Answer("rc", R"({"coins": 5000000000, "title": "remote", "ratio": 1e40, "flag": 0})");
    Device device;
    device.WriteAsset(AssetWithUrl(source.Url("rc")));

    Outcomes outcomes;
    lm::FirebaseRemoteConfigPlatform<TestKey> platform(std::make_shared<lm::FirebaseRemoteConfigService>(), nullptr);
    platform.Initialize(lmtest::TestTable());
    // Read straight after Initialize, before the fetch has been waited for, so the table's default
    // answers.
    EXPECT_EQ(platform.GetString(TestKey::title, false), "hello");
    ASSERT_TRUE(lmtest::PumpUntil([] { return Shared::FetchOutcome().has_value(); }, 20));

    // A new device has no active values to serve, so the cache event reports 0. The fetch result
    // follows it.
    EXPECT_EQ(outcomes.events, (std::vector<std::string>{"cache:0", "fetch:1"}));
    EXPECT_EQ(platform.GetString(TestKey::title, false), "remote");
    EXPECT_FALSE(platform.GetBool(TestKey::flag, false));  // 0 from the source, default 1
    // 5000000000 is above the 32-bit maximum of 2147483647, so the default 50 is read.
    EXPECT_EQ(platform.GetInt(TestKey::coins, false), 50);
    // 1e40 is above the largest float, about 3.4e38, so the default 0.25 is read and not infinity.
    EXPECT_EQ(platform.GetFloat(TestKey::ratio, false), 0.25f);
    EXPECT_TRUE(platform.FirstFetchDone());
}

// The offline start: values activated in an earlier run are served from disk although this run's
// fetch fails.
TEST(FirebaseDeviceBackEnd, ASecondRunWithItsSourceUnreachableServesTheCachedValues) {
    Device device;
    {  // an earlier run fetched and activated values
        lm::FirebaseRemoteConfigService earlier;
        device.WriteAsset(R"({"values": {"coins": 80, "title": "cached"}})");
        ASSERT_EQ(Fetch(earlier), RemoteFetchStatus::Success);
        ASSERT_TRUE(Activate(earlier));
        // The earlier run here uses the bare service, not the platform, so the mark of a completed
        // first fetch has to be set by hand.
        lm::PlayerPrefsExtensions::SetBool(lm::FirebaseRemoteConfigPlatform<TestKey>::FirstFetchPrefsKey, true);
        // Ends the earlier process: from here on its values are available only from disk.
        fb::Restart();
    }
    device.WriteAsset(AssetWithUrl("http://127.0.0.1:" + std::to_string(lmtest::ClosedLoopbackPort()) + "/rc"));

    Outcomes outcomes;
    lm::FirebaseRemoteConfigPlatform<TestKey> platform(std::make_shared<lm::FirebaseRemoteConfigService>(), nullptr);
    platform.Initialize(lmtest::TestTable());
    ASSERT_TRUE(lmtest::PumpUntil([] { return Shared::FetchOutcome().has_value(); }, 20));
    // Leaves time for any further event, which the exact comparison below would then show.
    lmtest::RunFrames(2);

    // The cached values are reported before the fetch fails, so a listener has usable values by
    // the time it hears of the failure.
    EXPECT_EQ(outcomes.events, (std::vector<std::string>{"cache:1", "fetch:0"}));
    EXPECT_TRUE(Shared::SettedCacheValues());
    EXPECT_FALSE(Shared::FetchedAndActivated());
    // 80 is the cached value. The table's default would be 50, so the two cannot be confused.
    EXPECT_EQ(platform.GetInt(TestKey::coins, false), 80);
    EXPECT_EQ(platform.GetString(TestKey::title, false), "cached");
}

}  // namespace
