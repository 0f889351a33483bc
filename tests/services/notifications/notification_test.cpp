// The notification record: its link, delays, repetition, text form and copy.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/notifications/Notification.h"
#include "NotificationsTestSupport.h"

using lm::DateTime;
using lm::Notification;
using TimeType = lm::Notification::EnumTimeType;

namespace {

// Checks the record by itself, with no planner and nothing posted. The fixture adds nothing of its
// own but brings the fixed clock, which makes delays exact, and a fresh bridge. The link and the
// text form, which contains it, take their scheme from that bridge, so tests that expect the
// game's scheme start it first.
class NotificationRecord : public lmtest::NotificationsTest {};

// The clock stands still during a test, so a target built from this value is still exactly that
// far away when the delay is read.
DateTime Now() { return DateTime::Now(); }

TEST_F(NotificationRecord, UriIsSchemeHostAndTheDataInOrderWithNothingEncoded) {
    ReadyBridge();
    struct Case {
        const char* name;
        // Optional, because no data and an empty map give different links: the empty map still
        // writes the ?.
        std::optional<Notification::DataMap> data;
        const char* host;
        std::string expected;
    } cases[] = {
        {"data", Notification::DataMap{{"key", "notification_1"}, {"notification_time", "2025-03-04 20:31:00Z"}},
         "notification", "lettermaze://notification?key=notification_1&notification_time=2025-03-04 20:31:00Z"},
        {"order as added", Notification::DataMap{{"z", "1"}, {"a", "2"}}, "notification",
         "lettermaze://notification?z=1&a=2"},
        {"empty map", Notification::DataMap{}, "notification", "lettermaze://notification?"},
        {"no data", std::nullopt, "notification", "lettermaze://notification"},
        {"another host", std::nullopt, "bonus", "lettermaze://bonus"},
    };
    for (const auto& c : cases) {
        Notification n;
        n.Data = c.data;
        n.Host = c.host;
        EXPECT_EQ(n.Uri(), c.expected) << c.name;
    }
}

// The same record gives two links: until the bridge is initialized a default scheme is used, and
// no scheme is stored in the record.
TEST_F(NotificationRecord, UriTakesTheSchemeAtTheTimeOfTheCall) {
    Notification n;
    EXPECT_EQ(n.Uri(), "mintora://notification");
    ReadyBridge();
    EXPECT_EQ(n.Uri(), "lettermaze://notification");
}

TEST_F(NotificationRecord, DelaysAreWholeSecondsTowardZero) {
    struct Case {
        double secondsAhead;
        std::int64_t expected;
    } cases[] = {{90.7, 90}, {90.0, 90}, {0.4, 0}, {0, 0}, {-0.4, 0}, {-90.7, -90}, {86400 * 3 + 5.99, 259205}};
    // Fractions are cut, not rounded or floored: 90.7 gives 90 and -90.7 gives -90, not -91. Three
    // days and 5.99 s are 259205.99, so 259205. A time already past gives a negative delay.
    for (const auto& c : cases) {
        Notification n;
        n.TargetTime = Now().AddSeconds(c.secondsAhead);
        EXPECT_EQ(n.GetDelay(), c.expected) << c.secondsAhead;
        n.EndRepeatTime = Now().AddSeconds(c.secondsAhead);
        EXPECT_EQ(n.GetEndRepeat(), c.expected) << c.secondsAhead;
    }
    Notification none;
    // Without an end of repetition the answer is -1 instead of 0, which would mean an end right
    // now.
    EXPECT_EQ(none.GetEndRepeat(), -1);
}

// No unit gives 0 whatever the interval, and so do months, whose length varies. The largest
// interval in weeks, 2147483647 * 604800, needs a 64-bit result, and the LL makes the expected
// product 64-bit too.
TEST_F(NotificationRecord, RepeatTimeSpanIsTheIntervalInSecondsExceptForMonths) {
    struct Case {
        std::optional<TimeType> unit;
        std::int32_t interval;
        std::int64_t expected;
    } cases[] = {{std::nullopt, 5, 0},          {TimeType::Seconds, 5, 5},   {TimeType::Minutes, 3, 180},
                 {TimeType::Hours, 2, 7200},    {TimeType::Days, 1, 86400},  {TimeType::Weeks, 2, 1209600},
                 {TimeType::Months, 3, 0},      {TimeType::Days, 0, 0},
                 {TimeType::Weeks, 2147483647, 2147483647LL * 604800}};
    for (const auto& c : cases) {
        Notification n;
        n.RepeatIntervalType = c.unit;
        n.RepeatInterval = c.interval;
        EXPECT_EQ(n.GetRepeatTimeSpan(), c.expected) << c.interval;
    }
}

TEST_F(NotificationRecord, TextFormShowsTimeTextsRepetitionAndLink) {
    ReadyBridge();
    Notification n;
    n.Title = "Title";
    n.Message = "Body";
    // The 45 seconds are there to show that the text form stops at the minutes.
    n.TargetTime = DateTime(2025, 3, 4, 20, 31, 45, lm::DateTimeKind::Local);
    EXPECT_EQ(n.ToString(),
              "[Notification] Fire time : 2025:03:04 20:31; Title : Title; Message : Body\n"
              "Uri : lettermaze://notification");

    // Setting a unit is what adds the repetition line; without an end date it says none.
    n.RepeatIntervalType = TimeType::Weeks;
    n.RepeatInterval = 2;
    EXPECT_EQ(n.ToString(),
              "[Notification] Fire time : 2025:03:04 20:31; Title : Title; Message : Body\n"
              "Repetition : 2 Weeks; End repeat: none\n"
              "Uri : lettermaze://notification");

    n.EndRepeatTime = DateTime(2025, 4, 1, 9, 5, 0, lm::DateTimeKind::Local);
    n.Data = Notification::DataMap{{"key", "k"}};
    EXPECT_EQ(n.ToString(),
              "[Notification] Fire time : 2025:03:04 20:31; Title : Title; Message : Body\n"
              "Repetition : 2 Weeks; End repeat: 2025:04:01 09:05\n"
              "Uri : lettermaze://notification?key=k");
}

TEST_F(NotificationRecord, CloneCopiesAllButTheEndOfRepetitionAndTheInterruptionLevel) {
    Notification n;
    n.Id = 7;
    n.Data = Notification::DataMap{{"key", "v"}};
    n.Host = "h";
    n.Title = "t";
    n.Message = "m";
    n.RepeatIntervalType = TimeType::Days;
    n.RepeatInterval = 3;
    // The end and the level are given values unlike those expected in the copy, so the checks at
    // the end can tell left out from copied.
    n.EndRepeatTime = Now().AddDays(2);
    n.InterruptionLevel = Notification::EnumInterruptionLevel::Critical;
    n.TargetTime = Now().AddHours(1);

    Notification c = n.Clone();
    // Changed after the copy was made: the clone must own its data and not share it with the
    // original.
    n.Data->front().second = "changed";
    EXPECT_EQ(c.Id, 7);
    ASSERT_TRUE(c.Data.has_value());
    EXPECT_EQ(*c.Data, (Notification::DataMap{{"key", "v"}}));
    EXPECT_EQ(c.Host, "h");
    EXPECT_EQ(c.Title, "t");
    EXPECT_EQ(c.Message, "m");
    EXPECT_EQ(c.RepeatIntervalType, TimeType::Days);
    EXPECT_EQ(c.RepeatInterval, 3);
    EXPECT_EQ(c.TargetTime, n.TargetTime);
    EXPECT_FALSE(c.EndRepeatTime.has_value());
    EXPECT_EQ(c.InterruptionLevel, Notification::EnumInterruptionLevel::Passive);

    Notification fresh;
    // Missing data must stay missing; an empty map in its place would add a ? to the copy's link.
    EXPECT_FALSE(fresh.Clone().Data.has_value());
}

}  // namespace
