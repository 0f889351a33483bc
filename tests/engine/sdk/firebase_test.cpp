// The Firebase stand-in: next-frame completions, scripted outcomes, and the
// JSON lines it writes in place of what the services would receive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/App.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/AppFolders.h"
#include "engine/native/Connectivity.h"
#include "engine/sdk/Firebase.h"
#include "engine/json/Json.h"
#include "engine/sdk/StandInLog.h"
#include "support/TestEnv.h"

namespace fb = engine::sdk::firebase;
using engine::sdk::StandInLog;

namespace {
// Gives the same reachability for its whole life, so a fetch does not depend on the network of the
// machine running the test.
struct FixedConnectivity : engine::native::IConnectivity {
    explicit FixedConnectivity(bool online) : online(online) {}
    engine::native::Reachability GetReachability() override {
        return online ? engine::native::Reachability::ReachableViaLocalAreaNetwork
                      : engine::native::Reachability::NotReachable;
    }
    bool online;
};

// Installs a new provider on each call, so a test can go offline halfway through.
void SetOnline(bool online) { engine::native::SetConnectivity(std::make_shared<FixedConnectivity>(online)); }

// Each entry is written out and parsed again as engine::Json, so the tests can index and compare
// it as that type.
std::vector<engine::Json> Lines() {
    std::vector<engine::Json> out;
    for (const auto& l : StandInLog::Read(fb::kLogFile)) out.push_back(engine::Json::parse(l.dump()));
    return out;
}

// Only the permission bits, without the file type. A path that cannot be read gives 0, so a
// missing file fails the comparison instead of passing unnoticed.
unsigned Mode(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}
}  // namespace

TEST(FirebaseStandIn, CompletionsComeOnTheNextFrameNeverInsideTheCallOrTheSameDrain) {
    std::vector<fb::DependencyStatus> got;
    fb::App::CheckAndFixDependenciesAsync([&](fb::DependencyStatus s) { got.push_back(s); });
    EXPECT_TRUE(got.empty());
    lmtest::RunFrames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], fb::DependencyStatus::Available);

    // Asked from inside a queue drain: still the frame after, not the same drain.
    engine::MainThreadQueue::Post([&] {
        fb::App::CheckAndFixDependenciesAsync([&](fb::DependencyStatus s) { got.push_back(s); });
    });
    // This frame runs the posted task, which only asks the question. The answer belongs to the
    // next frame, hence the count is still one.
    lmtest::RunFrames(1);
    EXPECT_EQ(got.size(), 1u);
    lmtest::RunFrames(1);
    EXPECT_EQ(got.size(), 2u);

    // A completion that throws is logged; the ones after it still run.
    bool after = false;
    // Queued ahead of the good one on purpose: its exception must not end the drain before the
    // second completion has run.
    fb::App::CheckAndFixDependenciesAsync([](fb::DependencyStatus) { throw std::runtime_error("boom"); });
    fb::App::CheckAndFixDependenciesAsync([&](fb::DependencyStatus) { after = true; });
    lmtest::RunFrames(1);
    EXPECT_TRUE(after);
}

TEST(FirebaseStandIn, DependencyChecksFollowTheScriptThenAnswerAvailable) {
    fb::App::ScriptDependencyChecks({fb::DependencyStatus::UnavailableUpdating, fb::DependencyStatus::UnavailableOther});
    std::vector<fb::DependencyStatus> got;
    // All three are asked before any frame runs. One frame then delivers the answers in the order
    // of the calls: the two scripted ones and, with the script used up, Available.
    for (int i = 0; i < 3; ++i) fb::App::CheckAndFixDependenciesAsync([&](fb::DependencyStatus s) { got.push_back(s); });
    lmtest::RunFrames(1);
    EXPECT_EQ(got, (std::vector<fb::DependencyStatus>{fb::DependencyStatus::UnavailableUpdating,
                                                      fb::DependencyStatus::UnavailableOther,
                                                      fb::DependencyStatus::Available}));
    // Scripted answers count as checks too.
    EXPECT_EQ(fb::App::DependencyCheckCount(), 3);
    EXPECT_EQ(engine::EnumName(fb::DependencyStatus::UnavailableOther), "UnavailableOther");
}

TEST(FirebaseStandIn, AnalyticsWritesWhatTheServiceReceivesToAPrivateFile) {
    fb::Analytics::LogEvent("before_collection");
    EXPECT_TRUE(Lines().empty());  // collection is off until switched on

    fb::Analytics::SetAnalyticsCollectionEnabled(true);
    // One parameter of each kind, plus two bytes that cannot occur in UTF-8.
    fb::Analytics::LogEvent("game_start", {{"level_id", std::string("12")}, {"bones_count", std::int64_t{3}},
                                           {"time", 1.5}, {"bad", std::string("\xff\xfe")}});
    fb::Analytics::LogEvent("splash_show");
    fb::Analytics::SetUserProperty("custom_install_date", "1700000000");
    fb::Analytics::SetUserId("user-1");
    // Stops events only: the one below is not written, but the reset after it still is.
    fb::Analytics::SetAnalyticsCollectionEnabled(false);
    fb::Analytics::LogEvent("after_stop");
    fb::Analytics::ResetAnalyticsData();

    auto lines = Lines();
    // Two events, the user property, the user id and the reset. The events sent before collection
    // was switched on and after it was switched off are missing.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["service"], "analytics");
    EXPECT_EQ(lines[0]["op"], "event");
    EXPECT_EQ(lines[0]["name"], "game_start");
    EXPECT_EQ(lines[0]["params"]["level_id"], "12");
    EXPECT_EQ(lines[0]["params"]["bones_count"], 3);
    EXPECT_EQ(lines[0]["params"]["time"], 1.5);
    EXPECT_TRUE(lines[0]["params"]["bad"].is_string());  // invalid UTF-8 is replaced, not a failed line
    EXPECT_TRUE(lines[0].contains("time_ms"));
    EXPECT_EQ(lines[1]["name"], "splash_show");
    // An event sent without parameters still has the field, as an empty object.
    EXPECT_TRUE(lines[1]["params"].empty());
    EXPECT_EQ(lines[2]["op"], "user_property");
    EXPECT_EQ(lines[2]["value"], "1700000000");
    EXPECT_EQ(lines[3]["op"], "user_id");
    EXPECT_EQ(lines[4]["op"], "reset");

    const std::string folder = engine::AppFolders::PersistentDataPath() + "/logs";
    // Only the owner may enter the folder or read the log in it.
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(StandInLog::PathOf(fb::kLogFile)), 0600u);
}

TEST(FirebaseStandIn, ConfigValuesReadAsNumbersOnlyWhenTheWholeTextIsOne) {
    // An empty optional means that the text does not read as that kind of number.
    struct Case {
        const char* text;
        std::optional<std::int64_t> asLong;
        std::optional<double> asDouble;
    };
    // A sign is accepted, but a leading space or trailing letters are not. "1.5" reads only as a
    // double, and twenty nines lie beyond the 64-bit range, so they too are given only as a
    // double, rounded to 1e20.
    const Case cases[] = {
        {"42", 42, 42.0},   {"-7", -7, -7.0},         {"+3", 3, 3.0},
        {"1.5", {}, 1.5},   {"", {}, {}},             {"abc", {}, {}},
        {"12abc", {}, {}},  {" 1", {}, {}},           {"99999999999999999999", {}, 1e20},
    };
    for (const auto& c : cases) {
        fb::ConfigValue v(c.text);
        EXPECT_EQ(v.LongValue(), c.asLong) << c.text;
        EXPECT_EQ(v.DoubleValue(), c.asDouble) << c.text;
        EXPECT_EQ(v.StringValue(), c.text);
    }
}

TEST(FirebaseStandIn, FetchedValuesBecomeActiveOnlyOnActivateAndSurviveARestart) {
    // Needed for the fetch to succeed; offline it ends in Failure, as the second half of this test
    // shows.
    SetOnline(true);
    fb::RemoteConfig::SetServerValues({{"show_answer_hint_level", "5"}, {"ab_test_name", "colors"}});
    // Pending is also the status before the first fetch, not only that of one under way.
    EXPECT_EQ(fb::RemoteConfig::LastFetchStatus(), fb::FetchStatus::Pending);

    bool fetched = false;
    fb::RemoteConfig::FetchAsync(std::chrono::seconds(0), [&] { fetched = true; });
    EXPECT_FALSE(fetched);
    lmtest::RunFrames(1);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fb::RemoteConfig::LastFetchStatus(), fb::FetchStatus::Success);
    EXPECT_TRUE(fb::RemoteConfig::AllValues().empty());  // fetched, not yet active

    // Starts empty, so an activation that never answers cannot pass for one that answered false.
    std::optional<bool> changed;
    fb::RemoteConfig::ActivateAsync([&](bool c) { changed = c; });
    lmtest::RunFrames(1);
    EXPECT_EQ(changed, true);
    ASSERT_TRUE(fb::RemoteConfig::GetValue("show_answer_hint_level"));
    EXPECT_EQ(fb::RemoteConfig::GetValue("show_answer_hint_level")->LongValue(), 5);
    EXPECT_FALSE(fb::RemoteConfig::GetValue("missing"));
    // Nothing was fetched since the last activation, so this one reports that it changed nothing.
    fb::RemoteConfig::ActivateAsync([&](bool c) { changed = c; });
    lmtest::RunFrames(1);
    EXPECT_EQ(changed, false);

    // The next run starts offline: the fetch fails, the values on the device stay.
    fb::Restart();
    SetOnline(false);
    // A new value that must not arrive: the device is offline, so this 9 stays on the server.
    fb::RemoteConfig::SetServerValues({{"show_answer_hint_level", "9"}});
    // Both calls take an empty callback and complete in the same frame. Activating after a failed
    // fetch must not clear the values already active.
    fb::RemoteConfig::FetchAsync(std::chrono::seconds(0), {});
    fb::RemoteConfig::ActivateAsync({});
    lmtest::RunFrames(1);
    EXPECT_EQ(fb::RemoteConfig::LastFetchStatus(), fb::FetchStatus::Failure);
    EXPECT_EQ(fb::RemoteConfig::AllValues().size(), 2u);
    EXPECT_EQ(fb::RemoteConfig::GetValue("ab_test_name")->StringValue(), "colors");

    // One fetch succeeded and one failed offline. Both are logged, and the log outlives the
    // restart between them.
    int fetches = 0;
    for (const auto& l : Lines()) fetches += l["op"] == "fetch" ? 1 : 0;
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(Mode(engine::AppFolders::PersistentDataPath() + "/firebase/remote_config.json"), 0600u);
}

TEST(FirebaseStandIn, FetchOutcomesCanBeScriptedAndAFreshCacheIsReused) {
    SetOnline(true);
    fb::RemoteConfig::SetServerValues({{"k", "1"}});
    // These outcomes win over the connection, which is up. Each fetch takes one, and the third,
    // finding none left, really succeeds.
    fb::RemoteConfig::ScriptFetchResults({fb::FetchStatus::Pending, fb::FetchStatus::Failure});
    fb::RemoteConfig::FetchAsync(std::chrono::seconds(0), {});
    lmtest::RunFrames(1);
    EXPECT_EQ(fb::RemoteConfig::LastFetchStatus(), fb::FetchStatus::Pending);
    fb::RemoteConfig::FetchAsync(std::chrono::seconds(0), {});
    lmtest::RunFrames(1);
    EXPECT_EQ(fb::RemoteConfig::LastFetchStatus(), fb::FetchStatus::Failure);
    fb::RemoteConfig::FetchAsync(std::chrono::seconds(0), {});
    lmtest::RunFrames(1);
    EXPECT_EQ(fb::RemoteConfig::LastFetchStatus(), fb::FetchStatus::Success);

    // Within a non-zero expiry the last fetch serves: nothing goes out, and
    // server changes are not seen.
    fb::RemoteConfig::SetServerValues({{"k", "2"}});
    // Counted after the server's change, so that only the two calls below could add lines.
    const auto before = Lines().size();
    fb::RemoteConfig::FetchAsync(std::chrono::hours(12), {});
    fb::RemoteConfig::ActivateAsync({});
    lmtest::RunFrames(1);
    EXPECT_EQ(Lines().size(), before);
    // Activation brings in what the third fetch stored. Nothing had been activated before, so "1"
    // can only come from that fetch, and the server's "2" stays unseen.
    EXPECT_EQ(fb::RemoteConfig::GetValue("k")->StringValue(), "1");
}

TEST(FirebaseStandIn, ADamagedConfigCacheStartsEmpty) {
    // Not JSON at all: the reader must come up with no values instead of failing.
    lmtest::WriteFile(engine::AppFolders::PersistentDataPath() + "/firebase/remote_config.json", "{not json");
    EXPECT_TRUE(fb::RemoteConfig::AllValues().empty());
    lmtest::WriteFile(engine::AppFolders::PersistentDataPath() + "/firebase/remote_config.json",
                      R"({"active": {"a": "1", "b": 2}, "fetched": []})");
    // Drops what is held in memory, so the next read takes the file just written. Its "fetched" is
    // a list where an object belongs, which must not cost the active values.
    fb::Restart();
    auto all = fb::RemoteConfig::AllValues();
    ASSERT_EQ(all.size(), 1u);  // a value that is not text is skipped
    EXPECT_EQ(all.at("a").StringValue(), "1");
}

TEST(FirebaseStandIn, CrashReportsAndTracesAreWritten) {
    fb::Crashlytics::RecordException("FormatException", "Custom exception DecryptAes.",
                                     {{"FormatException", "not base64"}});
    fb::Crashlytics::SetUserId("adid-1");

    auto trace = fb::Performance::StartTrace("level_load");
    trace->IncrementMetric("bytes", 10);
    // Adds to the metric instead of replacing it: 10 and 5 give the 15 checked below.
    trace->IncrementMetric("bytes", 5);
    trace->PutAttribute("group", "a");
    trace->PutAttribute("tmp", "x");
    // Removed before the trace ends, so only "group" may reach the written line.
    trace->RemoveAttribute("tmp");
    // The trace measures engine time: this frame of 0.25 s becomes a duration of 250 ms, however
    // long the test really takes.
    engine::App::RunFrame(0.25f);
    trace->Stop();
    trace->Stop();  // once
    EXPECT_FALSE(trace->Running());
    EXPECT_EQ(trace->Metric("bytes"), 15);

    // With collection off the next trace can still be started and stopped, but leaves no line.
    fb::Performance::SetPerformanceCollectionEnabled(false);
    fb::Performance::StartTrace("unreported")->Stop();

    auto lines = Lines();
    // The exception, the user id and one trace: neither the second Stop nor the unreported trace
    // adds a line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["service"], "crashlytics");
    EXPECT_EQ(lines[0]["op"], "non_fatal");
    EXPECT_EQ(lines[0]["message"], "Custom exception DecryptAes.");
    EXPECT_EQ(lines[0]["causes"][0]["message"], "not base64");
    EXPECT_EQ(lines[1]["op"], "user_id");
    EXPECT_EQ(lines[2]["service"], "performance");
    EXPECT_EQ(lines[2]["name"], "level_load");
    EXPECT_EQ(lines[2]["duration_ms"], 250);
    EXPECT_EQ(lines[2]["metrics"]["bytes"], 15);
    EXPECT_EQ(lines[2]["attributes"], engine::Json({{"group", "a"}}));
}

TEST(FirebaseStandIn, MessagingTokenIsStablePerInstallAndNeverLogged) {
    std::vector<std::string> received;
    auto c = fb::Messaging::TokenReceived().Connect([&](std::string t) { received.push_back(t); });
    // Switched on twice before a frame runs, which must still give a single token event.
    fb::Messaging::SetTokenRegistrationOnInitEnabled(true);
    fb::Messaging::SetTokenRegistrationOnInitEnabled(true);
    EXPECT_TRUE(received.empty());
    lmtest::RunFrames(1);
    ASSERT_EQ(received.size(), 1u);  // once per process
    const std::string token = received[0];
    EXPECT_GE(token.size(), 16u);

    // Fails exactly one request: of the two below, the first gets no token and the second gets the
    // same one as the event brought.
    fb::Messaging::ScriptTokenFailures(1);
    std::vector<std::optional<std::string>> answers;
    fb::Messaging::GetTokenAsync([&](std::optional<std::string> t) { answers.push_back(t); });
    fb::Messaging::GetTokenAsync([&](std::optional<std::string> t) { answers.push_back(t); });
    lmtest::RunFrames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[0]);
    EXPECT_EQ(answers[1], token);

    fb::Restart();
    std::optional<std::string> later;
    fb::Messaging::GetTokenAsync([&](std::optional<std::string> t) { later = t; });
    lmtest::RunFrames(1);
    EXPECT_EQ(later, token);  // the same install keeps its token
    // Searches the whole log for the token, after the event, the failed request and the restart
    // have all had their chance to write it.
    EXPECT_EQ(lmtest::ReadFile(StandInLog::PathOf(fb::kLogFile)).find(token), std::string::npos);
}

TEST(FirebaseStandIn, RestartDropsCompletionsStillWaiting) {
    bool called = false;
    fb::App::CheckAndFixDependenciesAsync([&](fb::DependencyStatus) { called = true; });
    // Comes before any frame, while the completion is still queued.
    fb::Restart();
    // A completion normally takes one frame; the second shows that it was dropped and not merely
    // put off.
    lmtest::RunFrames(2);
    EXPECT_FALSE(called);
}
