// Unix time both ways, week bounds, day ordinals and today on the device clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/Time.h"
#include "runtime/extensions/DateTimeExtensions.h"

using lm::DateTime;
using lm::DateTimeExtensions;
using lm::DateTimeKind;
using lm::DayOfWeek;

TEST(DateTimeExtensions, UnixMillisecondsBothWays) {
    const DateTime epoch(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(DateTimeExtensions::Timestamp(epoch), 0);
    EXPECT_EQ(DateTimeExtensions::UnixTimeStampToDateTime(0), epoch);
    // Equality of dates compares ticks alone, so the kind needs a check of its own.
    EXPECT_EQ(DateTimeExtensions::UnixTimeStampToDateTime(0).Kind(), DateTimeKind::Utc);

    // The last argument is the milliseconds: 1,735,689,600 seconds times 1000, plus 5, gives the
    // timestamp below.
    const DateTime d(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc, 5);
    EXPECT_EQ(DateTimeExtensions::Timestamp(d), 1'735'689'600'005LL);
    EXPECT_EQ(DateTimeExtensions::UnixTimeStampToDateTime(1'735'689'600'005LL), d);
    // A local date counts with its clock reading, unconverted.
    EXPECT_EQ(DateTimeExtensions::Timestamp(d.WithKind(DateTimeKind::Local)), 1'735'689'600'005LL);
    // Truncated toward zero on both sides of the epoch.
    EXPECT_EQ(DateTimeExtensions::Timestamp(epoch.AddTicks(9'999)), 0);
    // A tick is 100 ns, so 10,000 make a millisecond. -9,999 ticks are -0.9999 ms and give 0, and
    // -10,001 give -1; rounding down would give -1 and -2.
    EXPECT_EQ(DateTimeExtensions::Timestamp(epoch.AddTicks(-9'999)), 0);
    EXPECT_EQ(DateTimeExtensions::Timestamp(epoch.AddTicks(-10'001)), -1);
    EXPECT_EQ(DateTimeExtensions::TotalSeconds(d), 1'735'689'600LL);
    // The same cut for seconds: -1.5 becomes -1.
    EXPECT_EQ(DateTimeExtensions::TotalSeconds(epoch.AddMilliseconds(-1500)), -1);
    EXPECT_EQ(DateTimeExtensions::TotalSecondsAbort(1'735'689'600LL), DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    // Far outside the date range: clamped, never wrapped.
    EXPECT_EQ(DateTimeExtensions::UnixTimeStampToDateTime(INT64_MAX), DateTime::MaxValue());
    EXPECT_EQ(DateTimeExtensions::UnixTimeStampToDateTime(INT64_MIN), DateTime::MinValue());
    // Seconds are scaled by ten million to become ticks, which would overflow 64 bits here, so the
    // limit has to apply before the product is used.
    EXPECT_EQ(DateTimeExtensions::TotalSecondsAbort(INT64_MAX), DateTime::MaxValue());
}

TEST(DateTimeExtensions, WeeksBeginOnMonday) {
    // Sunday closes the week: from 9 March the first day is six days back, 3 March, and not the
    // Monday that follows. The clock time and the kind are kept.
    const DateTime sunday(2025, 3, 9, 18, 30, 0, DateTimeKind::Local);
    ASSERT_EQ(sunday.GetDayOfWeek(), DayOfWeek::Sunday);
    const DateTime monday = DateTimeExtensions::FirstDayOfWeek(sunday);
    EXPECT_EQ(monday, DateTime(2025, 3, 3, 18, 30, 0));
    EXPECT_EQ(monday.Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTimeExtensions::FirstDayOfWeek(monday), monday);
    EXPECT_EQ(DateTimeExtensions::FirstDayOfWeek(DateTime(2025, 3, 5, 1, 0, 0)), DateTime(2025, 3, 3, 1, 0, 0));
    // The result is the Monday after, 3 March plus seven days, again with the clock time kept.
    EXPECT_EQ(DateTimeExtensions::LastDayOfWeek(sunday), DateTime(2025, 3, 10, 18, 30, 0));
    // Across a month and a year.
    EXPECT_EQ(DateTimeExtensions::FirstDayOfWeek(DateTime(2025, 1, 1)), DateTime(2024, 12, 30));
}

TEST(DateTimeExtensions, OrdinalDays) {
    // 11, 12 and 13 take "th" in spite of their last digit, while 21, 22, 23 and 31 follow it.
    const std::pair<int, const char*> cases[] = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"}, {13, "13th"},
        {20, "20th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {24, "24th"}, {30, "30th"}, {31, "31st"},
    };
    for (const auto& [day, text] : cases) EXPECT_EQ(DateTimeExtensions::ToOrdinalNumber(DateTime(2025, 1, day)), text);
}

TEST(DateTimeExtensions, TodayFollowsTheLocalClock) {
    // The test sets its own zone, since the answer depends on it; tzset makes the C library take
    // up the changed variable.
    setenv("TZ", "Asia/Tokyo", 1);  // UTC+9, no daylight saving
    tzset();
    // 2025-06-30 20:00 UTC is 2025-07-01 05:00 in Tokyo.
    engine::Clock::SetFixed(std::chrono::system_clock::time_point(std::chrono::seconds(1'751'313'600)));
    EXPECT_TRUE(DateTimeExtensions::IsToday(DateTime(2025, 7, 1, 23, 59, 0, DateTimeKind::Local)));
    EXPECT_TRUE(DateTimeExtensions::IsToday(DateTime(2025, 7, 1)));
    // This is the very instant the clock is fixed at, yet the answer is false: the date's own
    // fields are compared with the local day, without converting from UTC.
    EXPECT_FALSE(DateTimeExtensions::IsToday(DateTime(2025, 6, 30, 20, 0, 0, DateTimeKind::Utc)));
    // Same day and month in another year, so the year has to be compared too.
    EXPECT_FALSE(DateTimeExtensions::IsToday(DateTime(2024, 7, 1)));
    // One day on, the local time is 2 July 05:00, and the answers for the two dates change over.
    engine::Clock::Advance(24 * 3600.0);
    EXPECT_FALSE(DateTimeExtensions::IsToday(DateTime(2025, 7, 1)));
    EXPECT_TRUE(DateTimeExtensions::IsToday(DateTime(2025, 7, 2)));
    // The fixed clock is shared by the whole process; left in place, it would also hold for the
    // tests that run later.
    engine::Clock::UseSystem();
}
