// The session counter: a run's first session, the first session of the day,
// the session id, and new sessions after more than 60 s in the background
// unless a full-screen ad hid the app.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "monetisation/ads/AdsManager.h"
#include "runtime/ApplicationPauseExecute.h"
#include "runtime/SessionManager.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "support/FakeAdsController.h"
#include "support/TestEnv.h"

using lm::DateTime;
using lm::DateTimeKind;
using lm::SessionManager;

namespace {
// Takes the numbers as UTC: the ticks since the Unix epoch, divided by the ticks in a second,
// become the seconds of the engine clock.
engine::Clock::TimePoint At(int y, int mo, int d, int h, int mi) {
    const auto ticks = DateTime(y, mo, d, h, mi, 0).Ticks() - DateTime::UnixEpochTicks;
    return engine::Clock::TimePoint{std::chrono::seconds{ticks / lm::TimeSpan::TicksPerSecond}};
}

// At() counts in UTC while the stored session dates are local. The two agree only when the local
// zone is UTC, so tests that set the clock call this first.
void UseUtcZone() {
    setenv("TZ", "UTC", 1);
    tzset();
}

struct PreviousRun {
    // Also becomes part of the test's name through the generator below, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    // None leaves the key unset, as on a device where the app has never run.
    std::optional<int> storedCount;
    std::optional<DateTime> lastStart;  // local
    engine::Clock::TimePoint now;
    int expectedCount;
    bool expectedFirstToday;
    const char* idPrefix;
};

// GoogleTest finds this overload by its name and uses it in failure messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const PreviousRun& r, std::ostream* os) { *os << r.name; }

class SessionStartTest : public ::testing::TestWithParam<PreviousRun> {};


// One trip to the background and back. A frame runs after each change of the pause state so that
// it is handled, and the clock is moved by hand while paused, so the test does not wait.
void BackgroundFor(double seconds) {
    engine::App::SetPaused(true);
    engine::App::RunFrame(0.016f);
    engine::Clock::Advance(seconds);
    engine::App::SetPaused(false);
    engine::App::RunFrame(0.016f);
}
}  // namespace

TEST_P(SessionStartTest, FirstUseStartsASession) {
    UseUtcZone();
    const PreviousRun& run = GetParam();
    // The store and the clock are prepared before the first call to SessionNumber, because that
    // call starts the session from what it finds there.
    if (run.storedCount) engine::PlayerPrefs::SetInt(SessionManager::SESSION_ID_KEY, *run.storedCount);
    if (run.lastStart) lm::PlayerPrefsExtensions::SetDate("start_session_date", *run.lastStart);
    engine::Clock::SetFixed(run.now);
    int raised = 0;
    // Subscribing starts no session by itself, so the handler is in place in time for the first
    // one.
    SessionManager::OnNewSession.Add([&] { ++raised; });

    // The first call starts the session before it returns, so the checks below need no frame.
    EXPECT_EQ(SessionManager::SessionNumber(), run.expectedCount);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(SessionManager::IsThisFirstSession(), run.expectedCount == 1);
    EXPECT_EQ(SessionManager::IsThisFirstSessionToday, run.expectedFirstToday);
    EXPECT_TRUE(SessionManager::SessionStarted());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SessionManager::SESSION_ID_KEY), run.expectedCount);
    // The start date of the earlier run moves to the previous one before the new start replaces
    // it. A first run has none and gives the minimum date.
    EXPECT_EQ(SessionManager::PrevStartDateTime.Value(), run.lastStart.value_or(DateTime::MinValue()));
    // The default differs from the minimum date, so a key that was never written cannot pass for a
    // stored minimum.
    EXPECT_EQ(lm::PlayerPrefsExtensions::GetDate("prev_session_date", DateTime::MaxValue()),
              run.lastStart.value_or(DateTime::MinValue()));
    EXPECT_EQ(SessionManager::ThisSessionStartTime.Value(), DateTime::Now());
    EXPECT_EQ(SessionManager::ThisSessionStartTime.Value().Kind(), DateTimeKind::Local);

    // The id is a GUID whose first four digits are the session number modulo 65536.
    const std::string& id = SessionManager::SessionID();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    // The digits are hexadecimal and padded with zeros: 300 is 012c, and 65537 modulo 65536 is 1,
    // which gives 0001.
    EXPECT_EQ(id.substr(0, 4), run.idPrefix);
    // The persistent scene keeps the object alive when other scenes are loaded, so the count goes
    // on through the run.
    EXPECT_EQ(engine::SceneManager::FindObject("SessionManager")->GetScene()->IsPersistent(), true);
}

// The first session of the day needs a later calendar date, not a full day: 23:59 to 0:01 is two
// minutes and counts. A clock set back to the day before gives an earlier date and does not.
INSTANTIATE_TEST_SUITE_P(
    Runs, SessionStartTest,
    ::testing::Values(
        PreviousRun{"FirstRunEver", std::nullopt, std::nullopt, At(2025, 3, 10, 12, 0), 1, true, "0001"},
        PreviousRun{"SecondRunSameDay", 1, DateTime(2025, 3, 10, 8, 0, 0, DateTimeKind::Local),
                    At(2025, 3, 10, 12, 0), 2, false, "0002"},
        PreviousRun{"JustAfterMidnight", 5, DateTime(2025, 3, 10, 23, 59, 0, DateTimeKind::Local),
                    At(2025, 3, 11, 0, 1), 6, true, "0006"},
        PreviousRun{"ClockSetBackADay", 5, DateTime(2025, 3, 10, 12, 0, 0, DateTimeKind::Local),
                    At(2025, 3, 9, 12, 0), 6, false, "0006"},
        PreviousRun{"Session300", 299, DateTime(2025, 3, 1, 9, 0, 0, DateTimeKind::Local), At(2025, 3, 10, 12, 0),
                    300, true, "012c"},
        PreviousRun{"Session65537", 65536, DateTime(2025, 3, 1, 9, 0, 0, DateTimeKind::Local),
                    At(2025, 3, 10, 12, 0), 65537, true, "0001"}),
    [](const ::testing::TestParamInfo<PreviousRun>& info) { return std::string(info.param.name); });

TEST(SessionManager, ANewSessionAfterMoreThanSixtySecondsAway) {
    UseUtcZone();
    engine::Clock::SetFixed(At(2025, 3, 10, 12, 0));
    std::vector<std::string> log;
    // The handler reads the number during the event, which shows that the count has already been
    // raised and that asking again at that point starts no second session.
    SessionManager::OnNewSession.Add([&] { log.push_back("session " + std::to_string(SessionManager::SessionNumber())); });
    lm::ApplicationPauseExecute::OnApplicationUnpauseEvent.Add([&] { log.push_back("unpause"); });
    EXPECT_EQ(SessionManager::SessionNumber(), 1);
    lmtest::RunFrames(1);

    // Exactly 60 s is not enough; the limit has to be exceeded.
    BackgroundFor(60.0);
    lmtest::RunFrames(1);
    EXPECT_EQ(SessionManager::SessionNumber(), 1);
    EXPECT_EQ(SessionManager::HideTime(), DateTime::Now()) << "the background time moves on every return";

    // Both are copied before the second trip, since the new session replaces them.
    const DateTime firstStart = SessionManager::ThisSessionStartTime.Value();
    const std::string firstId = SessionManager::SessionID();
    BackgroundFor(60.5);
    lmtest::RunFrames(1);
    EXPECT_EQ(SessionManager::SessionNumber(), 2);
    EXPECT_NE(SessionManager::SessionID(), firstId);
    EXPECT_EQ(SessionManager::SessionID().substr(0, 4), "0002");
    EXPECT_EQ(SessionManager::PrevStartDateTime.Value(), firstStart);
    EXPECT_EQ(SessionManager::ThisSessionStartTime.Value(), DateTime::Now());
    // The flag was true for the first session and must be cleared by the second one of the same
    // day.
    EXPECT_FALSE(SessionManager::IsThisFirstSessionToday);
    // The new session comes before the relayed resume.
    EXPECT_EQ(log, (std::vector<std::string>{"session 1", "unpause", "session 2", "unpause"}));
}

TEST(SessionManager, AFullScreenAdThatHidTheAppStartsNoSession) {
    UseUtcZone();
    engine::Clock::SetFixed(At(2025, 3, 10, 12, 0));
    auto ads = std::make_shared<lmtest::FakeAdsController>();
    lm::AdsManager::SetController(ads);
    EXPECT_EQ(SessionManager::SessionNumber(), 1);
    lmtest::RunFrames(1);

    ads->hidingApp = true;  // an interstitial starts and takes the app to the background
    engine::App::SetPaused(true);
    engine::App::RunFrame(0.016f);
    // Taken before the clock moves on, so it is the moment at which the app was hidden.
    const DateTime adStart = DateTime::Now();
    // Ten times the limit, so without the ad this absence would start a session.
    engine::Clock::Advance(600.0);
    engine::App::SetPaused(false);
    engine::App::RunFrame(0.016f);
    EXPECT_EQ(SessionManager::SessionNumber(), 1);
    EXPECT_EQ(SessionManager::HideTime(), adStart) << "the ad's background time stays";

    // A controller that has not finished initialising is not asked about ads.
    ads->inited = false;
    ads->hidingApp = true;
    // 61 s is over the limit. The fake still says that an ad hides the app, but this answer must
    // not count while inited is false.
    BackgroundFor(61.0);
    EXPECT_EQ(SessionManager::SessionNumber(), 2);
}

TEST(SessionManager, WithoutAnAdsControllerTheFacadeAnswersFalse) {
    // Both questions can be asked with no controller installed, so a caller needs no check of its
    // own first.
    EXPECT_FALSE(lm::AdsManager::IsInited());
    EXPECT_FALSE(lm::AdsManager::IsHideApplicationByAds());
}

TEST(SessionManager, StartDatesReadBeforeCreationGiveThePreviousRun) {
    UseUtcZone();
    const DateTime lastRun(2025, 2, 1, 18, 30, 0, DateTimeKind::Local);
    lm::PlayerPrefsExtensions::SetDate("start_session_date", lastRun);
    int raised = 0;
    SessionManager::OnNewSession.Add([&] { ++raised; });
    // Until a session starts, the stored start date is still that of the earlier run, so this
    // value is not yet about the current one.
    EXPECT_EQ(SessionManager::ThisSessionStartTime.Value(), lastRun);
    EXPECT_EQ(SessionManager::PrevStartDateTime.Value(), DateTime::MinValue());
    // The maximum date stands for an app that has not been in the background yet.
    EXPECT_EQ(SessionManager::HideTime(), DateTime::MaxValue());
    // Reading the dates does not create the manager, whereas asking for the session number does.
    EXPECT_EQ(engine::SceneManager::FindObject("SessionManager"), nullptr);
    EXPECT_EQ(raised, 0);
}
