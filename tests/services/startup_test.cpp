// Service start-up with its retry, and the crash and performance facades.
// FirebaseManager holds process state: each test here runs in its own process
// (ctest), so each one starts from a fresh manager.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/native/Connectivity.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Firebase.h"
#include "engine/json/Json.h"
#include "engine/sdk/StandInLog.h"
#include "services/startup/AndroidFirebasePerformance.h"
#include "services/startup/CrashlyticsManager.h"
#include "services/startup/FirebaseManager.h"
#include "services/startup/MockupCrashlyticsPlatform.h"
#include "services/startup/MockupFirebasePerformance.h"
#include "services/startup/Performance.h"
#include "support/TestEnv.h"

namespace fb = engine::sdk::firebase;
using lm::FirebaseManager;

namespace {
// A network state that stays as the test set it, whatever the machine's real connection is. Online
// is reported as carrier data.
struct FixedConnectivity : engine::native::IConnectivity {
    explicit FixedConnectivity(bool online) : online(online) {}
    engine::native::Reachability GetReachability() override {
        return online ? engine::native::Reachability::ReachableViaCarrierDataNetwork
                      : engine::native::Reachability::NotReachable;
    }
    bool online;
};
// Replaces the connectivity source for the whole process. Call it before
// FirebaseManager::Initialize, since the install date sent at start-up depends on it.
void SetOnline(bool online) { engine::native::SetConnectivity(std::make_shared<FixedConnectivity>(online)); }

std::vector<engine::Json> Records(const std::string& service, const std::string& op) {
    std::vector<engine::Json> out;
    for (auto& l : engine::sdk::StandInLog::Read(fb::kLogFile))
        if (l["service"] == service && l["op"] == op) out.push_back(engine::Json::parse(l.dump()));
    return out;
}

// Collects error messages for as long as it lives, and drops the other levels. The sink holds a
// pointer to this object, so the object must stay where it was built, and a second one alive at
// the same time would take over the sink.
struct LogCapture {
    LogCapture() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error) errors.emplace_back(m);
        });
    }
    // Clears the sink, which would otherwise go on writing into a destroyed object.
    ~LogCapture() { engine::Log::SetSink({}); }
    std::vector<std::string> errors;
};
}  // namespace

TEST(FirebaseManager, RetriesEveryThreeSecondsUntilAvailableAndRaisesEachEventOnce) {
    SetOnline(true);
    LogCapture log;
    // One scripted answer for each check, in order: two failures, then success.
    fb::App::ScriptDependencyChecks({fb::DependencyStatus::UnavailableOther, fb::DependencyStatus::UnavailableUpdating,
                                     fb::DependencyStatus::Available});
    int initialized = 0, fullReady = 0;
    // -1 marks an event that was not raised yet, as game time does not go below zero.
    double firstResultAt = -1, fullReadyAt = -1;
    auto c1 = FirebaseManager::OnInitialized.Connect([&] {
        ++initialized;
        firstResultAt = engine::Time::time();
    });
    auto c2 = FirebaseManager::OnFullReady.Connect([&] {
        ++fullReady;
        fullReadyAt = engine::Time::time();
    });

    FirebaseManager::Initialize();
    EXPECT_FALSE(FirebaseManager::IsInitialized());  // the check answers on the next frame
    EXPECT_EQ(fb::App::GetLogLevel(), fb::LogLevel::Error);
    // The first answer is a failure, yet it already counts as initialized. Only an Available
    // answer makes the manager fully ready.
    lmtest::RunFrames(1, 0.5f);
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_FALSE(FirebaseManager::IsFullReady());
    EXPECT_EQ(FirebaseManager::GetDependencyStatus(), fb::DependencyStatus::UnavailableOther);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "Could not resolve all Firebase dependencies: UnavailableOther");

    // No new check before 3 s of game time have passed.
    lmtest::RunFrames(5, 0.5f);
    // Five frames of 0.5 s make 2.5 s since the first answer, so the count is still one. The sixth
    // frame reaches 3.0 s and starts the second check.
    EXPECT_EQ(fb::App::DependencyCheckCount(), 1);
    lmtest::RunFrames(1, 0.5f);
    EXPECT_EQ(fb::App::DependencyCheckCount(), 2);

    // Ten more seconds of game time. The second answer, the next 3 s wait and the third answer
    // take 4 s, and the remaining 6 s would show a further check or a repeated event.
    lmtest::RunFrames(20, 0.5f);
    EXPECT_TRUE(FirebaseManager::IsFullReady());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(fullReady, 1);
    EXPECT_EQ(fb::App::DependencyCheckCount(), 3);  // no checks once available
    // One error for each failed check, and none for the successful one.
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(log.errors[1], "Could not resolve all Firebase dependencies: UnavailableUpdating");
    // Two retries of 3 s, plus one frame for each of the two later checks' answers.
    EXPECT_DOUBLE_EQ(fullReadyAt - firstResultAt, 6.0 + 2 * 0.5);
    EXPECT_TRUE(fb::Analytics::IsAnalyticsCollectionEnabled());
}

// With an Available answer a single frame takes the manager through both events. The subscriber
// that throws sits on OnInitialized, and neither OnFullReady nor the user property may be lost
// because of it.
TEST(FirebaseManager, AvailableAtOnceAndAThrowingSubscriberStopsNothing) {
    SetOnline(true);
    LogCapture log;
    int fullReady = 0;
    auto bad = FirebaseManager::OnInitialized.Connect([] { throw std::runtime_error("subscriber broke"); });
    auto c = FirebaseManager::OnFullReady.Connect([&] { ++fullReady; });
    FirebaseManager::Initialize();
    lmtest::RunFrames(1);
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_TRUE(FirebaseManager::IsFullReady());
    EXPECT_EQ(fullReady, 1);
    EXPECT_EQ(Records("analytics", "user_property").size(), 1u);  // the start-up went on
    ASSERT_EQ(log.errors.size(), 1u);
    // The subscriber's exception is not swallowed: its message reaches the error log, and it is
    // the only error there.
    EXPECT_NE(log.errors[0].find("subscriber broke"), std::string::npos);
}

// Offline, the property still goes out, with the value "0", but the stored flag stays 0. That
// leaves the real date to be sent by a later online start, because only a flag of 1 stops the
// sending.
TEST(FirebaseManager, InstallDateIsSentAsZeroWhileOffline) {
    SetOnline(false);
    FirebaseManager::Initialize();
    lmtest::RunFrames(1);
    auto props = Records("analytics", "user_property");
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0]["name"], "custom_install_date");
    EXPECT_EQ(props[0]["value"], "0");
    EXPECT_FALSE(FirebaseManager::IsCustomInstallDateSet());
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("custom_install_date_set"));  // the reader stored its default
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("custom_install_date_set", -1), 0);
}

TEST(FirebaseManager, InstallDateIsTheUnixTimeOfTheFirstOnlineStart) {
    SetOnline(true);
    // The clock is fixed at 999 ms past a whole second, so rounding to the nearest second would
    // give 1700000124 and fail the check below.
    engine::Clock::SetFixed(engine::Clock::TimePoint{std::chrono::milliseconds(1'700'000'123'999)});
    FirebaseManager::Initialize();
    lmtest::RunFrames(1);
    auto props = Records("analytics", "user_property");
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0]["value"], "1700000123");  // whole seconds, the fraction dropped
    EXPECT_TRUE(FirebaseManager::IsCustomInstallDateSet());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("custom_install_date_set"), 1);
    // Hands the clock back to system time, as the fixed time applies to the whole process.
    engine::Clock::UseSystem();
}

TEST(FirebaseManager, InstallDateIsNeverSentAgainOnceSet) {
    SetOnline(true);
    // Stored before Initialize, to stand for an earlier start that already sent the date.
    engine::PlayerPrefs::SetInt("custom_install_date_set", 1);
    FirebaseManager::Initialize();
    lmtest::RunFrames(1);
    // Proves that the start-up did run, so the empty list below means that the property was
    // skipped.
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_TRUE(Records("analytics", "user_property").empty());
}

TEST(CrashlyticsManager, ReportsNestedCausesAndTheDefaultUserId) {
    EXPECT_FALSE(lm::CrashlyticsManager::IsInitialized());
    lm::CrashlyticsManager::Initialize(true);  // no device id yet: no user id is set
    EXPECT_TRUE(lm::CrashlyticsManager::IsInitialized());
    EXPECT_TRUE(Records("crashlytics", "user_id").empty());
    // The fallback id is answered to callers but is not sent to the service, as the empty list
    // above shows.
    EXPECT_EQ(lm::CrashlyticsManager::GetDefaultUserId(), "empty_user");

    try {
        try {
            throw std::invalid_argument("not base64");
        } catch (...) {
            // Must be called inside the handler: it attaches the exception being handled, here the
            // invalid_argument, to the new runtime_error.
            std::throw_with_nested(std::runtime_error("Custom exception DecryptAes."));
        }
    } catch (const std::exception& e) {
        lm::CrashlyticsManager::LogException(e);
    }
    auto reports = Records("crashlytics", "non_fatal");
    ASSERT_EQ(reports.size(), 1u);
    // The outer exception gives the report its message, and the inner one becomes the single entry
    // in its causes, with its own type and message.
    EXPECT_EQ(reports[0]["message"], "Custom exception DecryptAes.");
    ASSERT_EQ(reports[0]["causes"].size(), 1u);
    EXPECT_EQ(reports[0]["causes"][0]["type"], "std::invalid_argument");
    EXPECT_EQ(reports[0]["causes"][0]["message"], "not base64");

    // The id source arrives after Initialize. SetDefaultUserId asks it and sends the id, which
    // makes the first user_id record.
    lm::CrashlyticsManager::SetDeviceIdSource([] { return std::string("adid-42"); });
    lm::CrashlyticsManager::SetDefaultUserId();
    EXPECT_EQ(lm::CrashlyticsManager::GetDefaultUserId(), "adid-42");
    auto ids = Records("crashlytics", "user_id");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0]["id"], "adid-42");

    lm::MockupCrashlyticsPlatform mockup;
    EXPECT_FALSE(mockup.IsInitialized());
    mockup.Initialize();
    mockup.LogException(std::runtime_error("kept local"));
    EXPECT_TRUE(mockup.IsInitialized());
    // Still the one report from the nested exception above: the mockup wrote nothing to the
    // service log.
    EXPECT_EQ(Records("crashlytics", "non_fatal").size(), 1u);
}

TEST(Performance, TheMockupKeepsTraceStartsAndTheLastNetworkMetrics) {
    // The facade must be running on the mockup here. The cast gives access to its kept traces and
    // metrics, and the test stops if another platform is in place.
    auto* mockup = dynamic_cast<lm::MockupFirebasePerformance*>(&lm::Performance::Platform());
    ASSERT_NE(mockup, nullptr);
    engine::App::RunFrame(1.0f);
    lm::Performance::StartTrace("boot");
    const float first = mockup->Tracks().at("boot");
    // Game time moves on between the two starts, so a restart that overwrote the start time would
    // show up as a different number.
    engine::App::RunFrame(1.0f);
    lm::Performance::StartTrace("boot");
    EXPECT_EQ(mockup->Tracks().at("boot"), first);
    // Stopping an unknown name is harmless. It must neither fail nor remove the "boot" trace.
    lm::Performance::StopTrace("never started");
    lm::Performance::StopTrace("boot");
    EXPECT_TRUE(mockup->Tracks().empty());

    // Forty start and stop pairs overfill the bounded list. The oldest entries go, and the newest
    // one left is the stop of number 39.
    for (int i = 0; i < 40; ++i) {
        lm::Performance::StartNetworkMetric("https://a/" + std::to_string(i), "GET");
        lm::Performance::StopNetworkMetric("https://a/" + std::to_string(i), 200, i);
    }
    const auto& m = mockup->RecentNetworkMetrics();
    ASSERT_EQ(m.size(), lm::MockupFirebasePerformance::kKeptNetworkMetrics);
    EXPECT_TRUE(m.back().stop);
    EXPECT_EQ(m.back().url, "https://a/39");
    EXPECT_EQ(m.back().responseSize, 39);
    EXPECT_TRUE(engine::sdk::StandInLog::Read(fb::kLogFile).empty());  // nothing is sent
}

TEST(Performance, TheDevicePlatformReportsTracesThroughTheService) {
    lm::AndroidFirebasePerformance device;
    device.StartTrace("level");
    device.IncrementMetric("level", "words", 2);
    // Increments of one metric add up: 2 + 3 gives the 5 checked below.
    device.IncrementMetric("level", "words", 3);
    device.SetAttribute("level", "group", "a");
    // A metric for a trace that is not running is ignored, and it does not start one.
    device.IncrementMetric("not running", "words", 1);
    EXPECT_TRUE(device.IsRunning("level"));
    device.StopTrace("level");
    // The second stop finds no running trace, so only one trace record is written.
    device.StopTrace("level");
    EXPECT_FALSE(device.IsRunning("level"));
    auto traces = Records("performance", "trace");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0]["metrics"]["words"], 5);
    EXPECT_EQ(traces[0]["attributes"]["group"], "a");
}
