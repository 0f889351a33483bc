// The reminder planner on a fixed clock and seed: the plans at different
// times of day, the rotation of texts across plans, posting one per frame,
// slots already past, and the five-second delay under pause and resume.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "NotificationsTestSupport.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "runtime/SessionManager.h"
#include "services/notifications/LocalNotificationManager.h"
#include "support/FrameDriver.h"
#include "ui/localization/LocalizationManager.h"

using lm::DateTime;
using lm::LocalNotificationManager;
using lm::TimeSpan;
using lmtest::FrameDriver;
using lmtest::LocalAt;
using Info = lm::LocalNotificationManager::NotificationInfo;

namespace {

// Runs the planner frame by frame on a set clock and compares its static plan and bookkeeping with
// the calls the fake plugin recorded. Initialize clears and cancels old reminders and starts a
// delay; when that ends the plan is made, and its entries are then posted one per frame. The plan,
// its flags and the bookkeeping are static and outlive a planner object, so tests that plan
// repeatedly must reset them along with the stored preferences, or the rotation of the four texts
// carries on from the previous plan.
class Planner : public lmtest::NotificationsTest {
protected:
    // The base set-up comes first, as it puts the fake plugin and a fresh bridge in place before
    // the bridge is started at the end. The seed fixes how far each slot is moved.
    void SetUp() override {
        NotificationsTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        LocalNotificationManager::ResetState();
        engine::Random::Seed(42);
        lm::LocalizationManager::Table en;
        // Four titles and bodies, one pair for each text of the rotation, so an entry's text
        // reveals its place in it.
        for (int i = 0; i < 4; ++i) {
            en["notification_" + std::to_string(i) + "_title"] = "Title " + std::to_string(i);
            en["notification_" + std::to_string(i) + "_body"] = "Body " + std::to_string(i);
        }
        lm::LocalizationManager::SetTable("en", en);
        ReadyBridge();
    }
    // The planner goes first, while the bridge, plugin and static state it works with are still
    // there; the base then takes those away.
    void TearDown() override {
        planner.reset();
        LocalNotificationManager::ResetState();
        NotificationsTest::TearDown();
    }

    // A planner started at a local time; its plan is made 5 s later.
    void StartAt(engine::Clock::TimePoint localTime) {
        // The clock is set before the planner exists, so that everything it does sees the test's
        // time of day.
        FrameDriver::SetClock(localTime);
        planner = std::make_unique<LocalNotificationManager>();
        planner->Initialize();
    }
    // On return the plan is complete and posting has begun: the first entry is already with the
    // plugin. The ASSERT leaves only this helper, so the calling test still runs on after a
    // failure.
    void PlanAt(engine::Clock::TimePoint localTime) {
        StartAt(localTime);
        FrameDriver::RunFor(LocalNotificationManager::PLANING_TIMEOUT_NEW_SESSION);
        ASSERT_TRUE(LocalNotificationManager::IsPlanningCompleted());
    }
    // Counts since the plugin's calls were last cleared, not since the last plan.
    std::size_t Fired() const { return plugin->CallsNamed("FireNotification").size(); }
    // Fifty frames are more than the 43 entries of the longest plan, at one entry per frame.
    void PostAll() { FrameDriver::Steps(50); }

    std::unique_ptr<LocalNotificationManager> planner;
};

DateTime Local(int y, int mo, int d, int h, int mi) { return DateTime(y, mo, d, h, mi, 0, lm::DateTimeKind::Local); }

// The slots of a plan made on 2025-03-04 (hh:mm per day, from the first planned day).
std::vector<DateTime> Slots(bool morningToday, bool eveningToday) {
    // Unmoved times, in plan order. The two flags add up to 2 entries, 5 March gives 2 and the 13
    // days from 6 to 18 March give 3 each: 2 + 2 + 39 = 43 with both flags, 42 with one, 41 with
    // none.
    std::vector<DateTime> slots;
    if (morningToday) slots.push_back(Local(2025, 3, 4, 10, 0));
    if (eveningToday) slots.push_back(Local(2025, 3, 4, 20, 30));
    slots.push_back(Local(2025, 3, 5, 10, 0));
    slots.push_back(Local(2025, 3, 5, 20, 30));
    for (int d = 6; d <= 18; ++d) {
        slots.push_back(Local(2025, 3, d, 10, 0));
        slots.push_back(Local(2025, 3, d, 14, 0));
        slots.push_back(Local(2025, 3, d, 20, 30));
    }
    return slots;
}

// Gives the form the link data uses, such as 2025-03-04 20:31:00Z. The Z may be added without
// converting because the tests' local zone is UTC.
std::string Sortable(const DateTime& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02dZ", d.Year(), d.Month(), d.Day(), d.Hour(),
                  d.Minute(), d.Second());
    return text;
}

TEST_F(Planner, InitializeClearsAndCancelsEveryIdThenPlansAfterFiveSeconds) {
    StartAt(LocalAt(2025, 3, 4, 9, 0));
    const auto calls = plugin->Calls();
    // 47 calls in all: two from the bridge, one clear and 44 cancels. Other tests rely on this
    // number to skip the start-up calls.
    ASSERT_EQ(calls.size(), 2u + 1u + 44u);  // Initialize and CreateChanel of the bridge, then the planner's
    EXPECT_EQ(calls[2].name, "ClearAllNotifications");
    for (int k = 0; k < 44; ++k) {
        EXPECT_EQ(calls[3 + k].name, "CancelNotification");
        // The first 43 cancels cover ids 400 to 442, one for each entry of the longest plan; the
        // last goes to 504, outside that range.
        EXPECT_EQ(calls[3 + k].id, k < 43 ? 400 + k : 504);
    }
    EXPECT_TRUE(LocalNotificationManager::IsPlanningPending());
    // 4.9 s and then 0.2 s more bracket the five-second delay: nothing is planned at 4.9,
    // everything at 5.1.
    FrameDriver::RunFor(4.9);
    EXPECT_TRUE(LocalNotificationManager::Plan().empty());
    FrameDriver::RunFor(0.2);
    EXPECT_EQ(LocalNotificationManager::Plan().size(), 43u);
    EXPECT_FALSE(LocalNotificationManager::IsPlanningPending());
    EXPECT_TRUE(LocalNotificationManager::IsPlanningCompleted());
}

// A slot of today is dropped from a fixed time on, not once its moved time has passed. At exactly
// 10:15 the morning one is out, and at 19:45 the evening one is out as well, although it is
// nominally 45 minutes ahead.
TEST_F(Planner, PlansOfTheRestOfTodayAndTwoWeeks) {
    struct Case {
        const char* name;
        int hour, minute;
        bool morningToday, eveningToday;
        std::int32_t firstDayCount;
    } cases[] = {{"09:00", 9, 0, true, true, 2},
                 {"12:00", 12, 0, false, true, 1},
                 {"20:00", 20, 0, false, false, 3},
                 {"exactly 10:15", 10, 15, false, false, 3},
                 {"exactly 19:45", 19, 45, false, false, 3}};
    for (const auto& c : cases) {
        // Without this reset the bookkeeping of the case before would move the first text away
        // from 0. The generator is not seeded again, so the shifts may differ between cases and
        // only their limits are checked.
        engine::PlayerPrefs::DeleteAll();
        LocalNotificationManager::ResetState();
        planner.reset();
        PlanAt(LocalAt(2025, 3, 4, c.hour, c.minute));
        const auto& plan = LocalNotificationManager::Plan();
        const auto slots = Slots(c.morningToday, c.eveningToday);
        ASSERT_EQ(plan.size(), slots.size()) << c.name;
        for (std::size_t k = 0; k < plan.size(); ++k) {
            const Info& e = plan[k];
            // With the rotation starting at 0, entry 5 carries text 5 % 4 = 1.
            const std::string key = "notification_" + std::to_string(k % 4);
            EXPECT_EQ(e.Id, 400 + static_cast<int>(k)) << c.name;
            EXPECT_EQ(e.Notification.Id, e.Id) << c.name;
            EXPECT_EQ(e.NotificationId, LocalNotificationManager::NotificationId::Daily) << c.name;
            // Moved by whole minutes, at most 15 either way.
            const TimeSpan shift = e.Time - slots[k];
            // A 10:00 slot may therefore land anywhere from 09:45 to 10:15.
            EXPECT_LE(std::abs(shift.TotalMinutes()), 15.0) << c.name << " entry " << k;
            EXPECT_EQ(shift.Ticks % TimeSpan::TicksPerMinute, 0) << c.name;
            EXPECT_EQ(e.Date, e.Time.Date()) << c.name;
            EXPECT_EQ(e.Notification.TargetTime, e.Time) << c.name;
            EXPECT_EQ(e.Notification.Title, "Title " + std::to_string(k % 4)) << c.name;
            EXPECT_EQ(e.Notification.Message, "Body " + std::to_string(k % 4)) << c.name;
            EXPECT_EQ(e.Notification.Host, "notification") << c.name;
            ASSERT_TRUE(e.Notification.Data.has_value());
            EXPECT_EQ(*e.Notification.Data,
                      (lm::Notification::DataMap{{"key", key}, {"notification_time", Sortable(e.Time)}}))
                << c.name;
        }
        EXPECT_EQ(LocalNotificationManager::LastFirstIndex(), 0) << c.name;
        EXPECT_EQ(LocalNotificationManager::LastFirstNotificationDate(), plan.front().Time) << c.name;
        EXPECT_EQ(LocalNotificationManager::LastCountNotificationsFirstDay(), c.firstDayCount) << c.name;
    }
}

TEST_F(Planner, TheSameSeedGivesTheSamePlanAndOthersMoveTheSlots) {
    PlanAt(LocalAt(2025, 3, 4, 9, 0));
    // A copy, because the static plan is reset and made again below.
    const auto first = LocalNotificationManager::Plan();
    std::vector<DateTime> times;
    for (const auto& e : first) times.push_back(e.Time);

    // Both rounds start from the same cleared state and time, so the seed is the only difference.
    // For seed 7 a single moved entry is enough to pass.
    for (std::uint64_t seed : {42u, 7u}) {
        LocalNotificationManager::ResetState();
        engine::PlayerPrefs::DeleteAll();
        planner.reset();
        engine::Random::Seed(seed);
        PlanAt(LocalAt(2025, 3, 4, 9, 0));
        std::vector<DateTime> again;
        for (const auto& e : LocalNotificationManager::Plan()) again.push_back(e.Time);
        if (seed == 42u)
            EXPECT_EQ(again, times);
        else
            EXPECT_NE(again, times);
    }
}

TEST_F(Planner, PostsOnePerFrameEachAfterCancellingItsId) {
    PlanAt(LocalAt(2025, 3, 4, 9, 0));
    // PlanAt has already run the frame that posts the first entry; each further frame adds one.
    EXPECT_EQ(Fired(), 1u);
    FrameDriver::Step();
    EXPECT_EQ(Fired(), 2u);
    PostAll();
    const auto& plan = LocalNotificationManager::Plan();
    const auto calls = plugin->Calls();
    // Skips the 47 start-up calls, leaving a cancel and a fire for each entry: 2 * 43 = 86.
    std::vector<engine::native::FakePushPlugin::Call> posting(calls.begin() + 47, calls.end());
    ASSERT_EQ(posting.size(), 2 * plan.size());
    const DateTime now = DateTime::Now();
    for (std::size_t k = 0; k < plan.size(); ++k) {
        EXPECT_EQ(posting[2 * k].name, "CancelNotification");
        EXPECT_EQ(posting[2 * k].id, plan[k].Id);
        const auto& fire = posting[2 * k + 1];
        EXPECT_EQ(fire.name, "FireNotification");
        EXPECT_EQ(fire.id, plan[k].Id);
        EXPECT_EQ(fire.title, plan[k].Notification.Title);
        // The plugin gets a delay in whole seconds, not a date: an entry 63 minutes ahead is
        // posted with 3780.
        EXPECT_EQ(fire.delaySeconds, (plan[k].Time - now).Ticks / TimeSpan::TicksPerSecond);
        EXPECT_EQ(fire.uri, "lettermaze://notification?key=notification_" + std::to_string(k % 4) +
                                "&notification_time=" + Sortable(plan[k].Time));
    }
}

TEST_F(Planner, ASlotAlreadyPastIsNotPostedButKeepsItsIdAndText) {
    // Find a seed whose first slot (10:00 moved by up to 15 minutes) lands before 09:55.
    bool found = false;
    // Which seed moves the first slot far enough depends on the generator, so it is searched for
    // instead of written down. The slot must move at least 6 minutes back to fall before 09:55.
    // Each try clears state and calls, so after the loop both belong to the seed that was found.
    for (std::uint64_t seed = 1; seed < 200 && !found; ++seed) {
        LocalNotificationManager::ResetState();
        engine::PlayerPrefs::DeleteAll();
        planner.reset();
        plugin->ClearCalls();
        engine::Random::Seed(seed);
        PlanAt(LocalAt(2025, 3, 4, 9, 55));
        found = LocalNotificationManager::Plan().front().Time < Local(2025, 3, 4, 9, 55);
    }
    ASSERT_TRUE(found);
    PostAll();
    const auto& plan = LocalNotificationManager::Plan();
    ASSERT_EQ(plan.size(), 43u);
    const auto fired = plugin->CallsNamed("FireNotification");
    // 43 planned but 42 posted: id 400 is left out and the others keep 401 to 442 instead of
    // moving up.
    ASSERT_EQ(fired.size(), 42u);
    for (std::size_t k = 0; k < fired.size(); ++k) EXPECT_EQ(fired[k].id, 401 + static_cast<int>(k));
    // The second entry still has the second text, and the two checks after it show that the past
    // entry stays in the bookkeeping as the first of its day.
    EXPECT_EQ(plan[1].Notification.Data->front().second, "notification_1");
    EXPECT_EQ(LocalNotificationManager::LastFirstNotificationDate(), plan.front().Time);
    EXPECT_EQ(LocalNotificationManager::LastCountNotificationsFirstDay(), 2);
}

// The new index is the old one plus the reminders due since, modulo 4. At 21:00 on the first day,
// index 3 with 2 shown gives 5 % 4 = 1; at 11:00 the next day, index 0 gives 0 + 2 + 1 = 3. A slot
// counts only after its latest moved time, so 10:15 exactly does not yet count the 10:00 one.
// Before the first reminder the index stays as it was, and -1 for no plan gives 0.
TEST_F(Planner, TheStartIndexCountsTheRemindersOfTheLastPlanShownSince) {
    const DateTime first = Local(2025, 3, 4, 10, 3);  // a 10:00 slot of a plan made at 09:00
    struct Case {
        const char* name;
        engine::Clock::TimePoint now;
        DateTime lastFirst;
        std::int32_t lastIndex, count;
        std::int32_t expected;
    } cases[] = {
        {"no plan yet", LocalAt(2025, 3, 9, 12, 0), first, -1, -1, 0},
        {"same day, first still ahead", LocalAt(2025, 3, 4, 9, 30), first, 0, 2, 0},
        {"first still ahead keeps the index", LocalAt(2025, 3, 4, 9, 30), first, 3, 2, 3},
        {"same day 12:00", LocalAt(2025, 3, 4, 12, 0), first, 0, 2, 1},
        {"same day 21:00", LocalAt(2025, 3, 4, 21, 0), first, 0, 2, 2},
        {"same day 21:00, one that day", LocalAt(2025, 3, 4, 21, 0), Local(2025, 3, 4, 20, 40), 0, 1, 1},
        {"same day, wraps", LocalAt(2025, 3, 4, 21, 0), first, 3, 2, 1},
        {"next day 11:00", LocalAt(2025, 3, 5, 11, 0), first, 0, 2, 3},
        {"three days later 15:00", LocalAt(2025, 3, 7, 15, 0), first, 0, 2, 3},
        {"next day 09:00", LocalAt(2025, 3, 5, 9, 0), first, 1, 2, 3},
        {"exactly 10:15 is not after", LocalAt(2025, 3, 4, 10, 15), first, 0, 2, 0},
    };
    for (const auto& c : cases) {
        FrameDriver::SetClock(c.now);
        EXPECT_EQ(LocalNotificationManager::GetCurrentStartIndex(c.lastFirst, c.lastIndex, c.count), c.expected)
            << c.name;
    }
}

// Stored numbers may be negative or so large that adding them would overflow 32 bits, and the date
// may be the earliest there is. Only the range 0 to 3 is promised for these, not a particular
// index. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int
// literal.
TEST_F(Planner, BrokenBookkeepingStillGivesAnIndexOfTheRotation) {
    FrameDriver::SetClock(LocalAt(2025, 3, 4, 12, 0));
    struct Case {
        DateTime lastFirst;
        std::int32_t lastIndex, count;
    } cases[] = {{Local(2025, 3, 1, 10, 0), -7, 2},
                 {Local(2025, 3, 1, 10, 0), 2147483647, 2147483647},
                 {Local(2025, 3, 4, 10, 0), -2147483647 - 1, -5},
                 {DateTime::MinValue(), 0, 2}};
    for (const auto& c : cases) {
        const std::int32_t index = LocalNotificationManager::GetCurrentStartIndex(c.lastFirst, c.lastIndex, c.count);
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 3);
    }
    // A stored index beyond the rotation still names one of the four texts.
    EXPECT_EQ(LocalNotificationManager::GetNotificationByIndex(-3).Key, "notification_1");
    // 4000000001 needs 64 bits and leaves 1 when divided by 4. The -3 above wraps upward to 1 as
    // well, where the plain % operator would give -3.
    EXPECT_EQ(LocalNotificationManager::GetNotificationByIndex(4000000001LL).Key, "notification_1");
}

// The same planner plans three times with no reset between, so each plan starts from the
// bookkeeping of the one before.
TEST_F(Planner, ANewSessionContinuesTheRotationOfTheLastPlan) {
    PlanAt(LocalAt(2025, 3, 4, 9, 0));
    PostAll();
    FrameDriver::SetClock(LocalAt(2025, 3, 4, 12, 0));
    lm::SessionManager::OnNewSession.Invoke();
    FrameDriver::RunFor(LocalNotificationManager::PLANING_TIMEOUT_NEW_SESSION);
    const auto& plan = LocalNotificationManager::Plan();
    // At noon only the evening slot of today is left, hence 42. The 10:00 reminder of the first
    // plan counts as shown, so the texts go on at 0 + 1 = 1.
    ASSERT_EQ(plan.size(), 42u);
    EXPECT_EQ(plan.front().Notification.Data->front().second, "notification_1");
    EXPECT_EQ(LocalNotificationManager::LastFirstIndex(), 1);
    EXPECT_EQ(LocalNotificationManager::LastCountNotificationsFirstDay(), 1);

    FrameDriver::SetClock(LocalAt(2025, 3, 5, 11, 0));
    lm::SessionManager::OnNewSession.Invoke();
    FrameDriver::RunFor(LocalNotificationManager::PLANING_TIMEOUT_NEW_SESSION);
    // Index 1, one the first day, then two more by 11:00 of the next day (10:00 of the next day).
    EXPECT_EQ(LocalNotificationManager::LastFirstIndex(), (1 + 1 + 1) % 4);
}

TEST_F(Planner, ANewSessionDuringTheDelayDoesNotRestartIt) {
    StartAt(LocalAt(2025, 3, 4, 9, 0));
    FrameDriver::RunFor(3);
    lm::SessionManager::OnNewSession.Invoke();
    // 5.05 s after the start but only 2.05 s after the new session: a restarted delay would have
    // left the plan empty.
    FrameDriver::RunFor(2.05);
    EXPECT_EQ(LocalNotificationManager::Plan().size(), 43u);
}

TEST_F(Planner, PausingDuringTheDelayCancelsItAndResumingStartsAFreshOne) {
    StartAt(LocalAt(2025, 3, 4, 9, 0));
    FrameDriver::RunFor(3);
    FrameDriver::Pause();
    // Twice the length of the delay, so a timer that was still running would have planned by now.
    FrameDriver::RunFor(10);
    EXPECT_TRUE(LocalNotificationManager::Plan().empty());
    EXPECT_FALSE(LocalNotificationManager::IsPlanningPending());

    plugin->ClearCalls();
    FrameDriver::Resume();
    FrameDriver::Steps(2);  // the resume reaches the planner through the queue
    // A resume clears the shown notifications but does not repeat the cancels made by Initialize.
    EXPECT_EQ(plugin->CallNames(), std::vector<std::string>{"ClearAllNotifications"});
    EXPECT_TRUE(LocalNotificationManager::IsPlanningPending());
    FrameDriver::RunFor(4.8);
    EXPECT_TRUE(LocalNotificationManager::Plan().empty());
    FrameDriver::RunFor(0.3);
    EXPECT_EQ(LocalNotificationManager::Plan().size(), 43u);
}

TEST_F(Planner, AResumeDuringPostingPlansAgainAndPostsEverything) {
    PlanAt(LocalAt(2025, 3, 4, 9, 0));
    // Stops part of the way through the 43 posts, which the two checks below make sure of.
    FrameDriver::Steps(9);
    const std::size_t before = Fired();
    ASSERT_GT(before, 0u);
    ASSERT_LT(before, 43u);

    FrameDriver::Pause();
    FrameDriver::Step();
    FrameDriver::Resume();
    FrameDriver::Steps(2);  // the resume reaches the planner through the queue
    const auto names = plugin->CallNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "ClearAllNotifications");
    EXPECT_LT(Fired(), 43u);
    EXPECT_FALSE(LocalNotificationManager::IsPlanningCompleted());
    EXPECT_TRUE(LocalNotificationManager::IsPlanningPending());
    // From here on only the new plan's calls are counted. Exactly 43 posts with ids in order from
    // 400 show that nothing left over from the interrupted round is mixed in.
    plugin->ClearCalls();
    FrameDriver::RunFor(LocalNotificationManager::PLANING_TIMEOUT_NEW_SESSION + 0.1);
    PostAll();
    const auto fired = plugin->CallsNamed("FireNotification");
    ASSERT_EQ(fired.size(), 43u);
    for (std::size_t k = 0; k < fired.size(); ++k) EXPECT_EQ(fired[k].id, 400 + static_cast<int>(k));
    EXPECT_TRUE(LocalNotificationManager::IsPlanningCompleted());
}

TEST_F(Planner, AResumeAfterPostingOnlyClearsTheShownOnes) {
    PlanAt(LocalAt(2025, 3, 4, 9, 0));
    PostAll();
    FrameDriver::Pause();
    FrameDriver::Step();
    plugin->ClearCalls();
    FrameDriver::Resume();
    FrameDriver::Steps(2);
    // Longer than the delay, so a second plan would show up as further calls. The clear stays the
    // only one because the finished plan is kept.
    FrameDriver::RunFor(6);
    EXPECT_EQ(plugin->CallNames(), std::vector<std::string>{"ClearAllNotifications"});
    EXPECT_TRUE(LocalNotificationManager::IsPlanningCompleted());
}

}  // namespace
