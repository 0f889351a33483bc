/*
 * Checks the 64-bit stored form of dates, their calendar fields and arithmetic that stops at the
 * ends of the range. The stored form keeps the kind in the top two bits and the ticks in the lower
 * 62. A local date is stored as its UTC instant, so both writing and reading it depend on the time
 * zone of the process. Tests that store local dates therefore choose a zone first; that setting
 * outlasts the test, so none of them may count on the zone it finds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ctime>

#include "runtime/DateTime.h"

using lm::DateTime;
using lm::DateTimeKind;

namespace {
// Changing the variable alone is not enough: tzset makes the C library read it again before the
// next local conversion.
void SetZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}
}  // namespace

TEST(DateTime, BinaryFormMatchesTheStoredExamples) {
    SetZone("UTC");
    EXPECT_EQ(DateTime::MinValue().ToBinary(), 0);
    // UTC is kind 1: 2^62 plus 638,712,864,000,000,000 ticks. The local date below is kind 2,
    // which sets the sign bit, so the same ticks give a negative number.
    EXPECT_EQ(DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToBinary(), 5250398882427387904LL);
    EXPECT_EQ(DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Local).ToBinary(), -8584659172854775808LL);
    EXPECT_EQ(DateTime::FromBinary(0), DateTime::MinValue());
    auto back = DateTime::FromBinary(-8584659172854775808LL);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back, DateTime(2025, 1, 1));
}

TEST(DateTime, LocalDateFollowsAChangeOfTimeZone) {
    SetZone("Europe/Berlin");  // UTC+1 in January
    DateTime local(2025, 1, 1, 12, 0, 0, DateTimeKind::Local);
    // Noon in Berlin is stored as 11:00 UTC. Read under UTC further down, the same number gives 11
    // o'clock, still of local kind.
    const auto stored = local.ToBinary();
    EXPECT_EQ(DateTime::FromBinary(stored).Hour(), 12);
    SetZone("UTC");
    auto moved = DateTime::FromBinary(stored);
    EXPECT_EQ(moved.Hour(), 11);
    EXPECT_EQ(moved.Kind(), DateTimeKind::Local);
}

TEST(DateTime, CalendarFieldsAndArithmetic) {
    DateTime d(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.GetDayOfWeek(), lm::DayOfWeek::Thursday);
    // 23:59:58 plus three seconds passes midnight and the end of the leap day, giving 1 March
    // 00:00:01.
    auto next = d.AddSeconds(3);
    EXPECT_EQ(next.Month(), 3);
    EXPECT_EQ(next.Day(), 1);
    EXPECT_EQ(next.Second(), 1);
    EXPECT_DOUBLE_EQ((next - d).TotalSeconds(), 3.0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // Raw ticks decide, whatever the kind.
    EXPECT_EQ(DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc), DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Local));
}

TEST(DateTime, BinaryFormAtTheEdgesOfTheRange) {
    SetZone("Europe/Berlin");
    // A local time near the start of the calendar is stored as its UTC
    // instant plus 2^62, and reduced again when read.
    DateTime earliest(1, 1, 1, 0, 0, 0, DateTimeKind::Local);
    const auto stored = earliest.ToBinary();
    // The mask removes the kind bits. Midnight on the first day lies before the calendar's start
    // in UTC, so an instant of -n ticks appears as 2^62 - n, with n, the zone's offset, below one
    // day.
    const auto ticksPart = static_cast<std::uint64_t>(stored) & ((std::uint64_t{1} << 62) - 1);
    EXPECT_GT(ticksPart, (std::uint64_t{1} << 62) - static_cast<std::uint64_t>(lm::TimeSpan::TicksPerDay));
    EXPECT_EQ(DateTime::FromBinary(stored), earliest);
    EXPECT_EQ(DateTime::FromBinary(stored).Kind(), DateTimeKind::Local);

    DateTime latest(9999, 12, 31, 23, 59, 59, DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(latest.ToBinary()), latest);

    // Kind 3 (local, inside an ambiguous hour) reads as local.
    const std::int64_t ambiguous = static_cast<std::int64_t>(
        (std::uint64_t{3} << 62) | static_cast<std::uint64_t>(DateTime(2025, 10, 26, 0, 30, 0).Ticks()));
    // Berlin stays at UTC+2 until 01:00 UTC that day, so 00:30 UTC reads 02:30; an hour later the
    // clock shows 02:30 again at UTC+1.
    EXPECT_EQ(DateTime::FromBinary(ambiguous).Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(ambiguous).Hour(), 2);  // 00:30 UTC, still summer time
}

TEST(DateTime, ArithmeticBeyondTheRangeStopsAtItsEnds) {
    const DateTime d(2025, 6, 1);
    EXPECT_EQ(d.AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(d.AddSeconds(-1e300), DateTime::MinValue());
    // Not a number counts as no change, unlike the huge values above, which go to the nearer end.
    EXPECT_EQ(d.AddDays(std::nan("")), d);
    // The smallest 64-bit number has no positive counterpart, so subtracting cannot simply negate
    // the span and add it.
    EXPECT_EQ(d - lm::TimeSpan{std::numeric_limits<std::int64_t>::min()}, DateTime::MaxValue());
    EXPECT_EQ(lm::TimeSpan::FromSeconds(1e300).Ticks, std::numeric_limits<std::int64_t>::max());
}
