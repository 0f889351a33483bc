/*
 * Converts ticks to and from calendar parts, local and UTC time, and a packed 64-bit value.
 * DaysFromCivil and CivilFromDays carry the calendar arithmetic, and ClampTicks holds computed
 * dates between years 1 and 9999. Time zone work rests on LocalOffsetTicksAtUtc, which expects a
 * UTC instant, so conversions that start from local time call it twice.
 */
#include "runtime/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <fmt/format.h>

#include "engine/core/Time.h"

namespace lm {
namespace {
// The kind sits in the top two bits. MaxTicks, about 3.16e18, is below 2^62, about 4.61e18, so
// valid ticks fit under it.
constexpr std::int64_t kKindShift = 62;
constexpr std::int64_t kTicksMask = (std::int64_t{1} << kKindShift) - 1;
constexpr std::int64_t kTwo62 = std::int64_t{1} << kKindShift;

// Days since 0001-01-01 for a proleptic Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // Counts whole years before y, with their leap days. For 1970-01-01, 1969 * 365 + 492 - 19 + 4
    // gives 719162 days. The month must be 1 to 12, as it indexes the table.
    std::int64_t yy = y - 1;
    return yy * 365 + yy / 4 - yy / 100 + yy / 400 + before[m - 1] + (leap && m > 2 ? 1 : 0) + (d - 1);
}

// Counts years from March, so that the leap day falls at the end of the year. Day 0 gives z = 306,
// doy = 306 and mp = 10, which is January 1, and the year steps from 0 to 1.
void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
    // Shift to the algorithm's epoch (0000-03-01) from 0001-01-01.
    std::int64_t z = days + 306;  // days from 0000-03-01 to 0001-01-01
    // An era is 400 years, or 146097 days. Plain division is enough because z is positive for
    // ticks from 0 up.
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t year = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March repeat in groups of five that total 153 days, which gives the month
    // without a table.
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    if (m <= 2) ++year;
    y = static_cast<int>(year);
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// Takes a floating value so that a caller can add first and check the range afterwards, without
// overflowing a 64-bit integer.
std::int64_t ClampTicks(long double t) {
    if (t < 0) return 0;
    if (t > static_cast<long double>(DateTime::MaxTicks)) return DateTime::MaxTicks;
    return static_cast<std::int64_t>(t);
}

std::int64_t UtcTicksNow() {
    auto now = engine::Clock::UtcNow();
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    // One microsecond is ten ticks.
    return DateTime::UnixEpochTicks + us * 10;
}

// Rounded to whole ticks; beyond the 64-bit range the span stops at its end,
// and a value that is not a number is no time at all.
std::int64_t RoundTicks(double ticks) {
    if (std::isnan(ticks)) return 0;
    // llround has no defined result outside the 64-bit range, so the ends are handled before it.
    // The constant is 2^63.
    if (ticks >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (ticks <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::llround(ticks));
}
}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double ms) { return {RoundTicks(ms * TicksPerMillisecond)}; }
TimeSpan TimeSpan::FromSeconds(double s) { return {RoundTicks(s * TicksPerSecond)}; }
TimeSpan TimeSpan::FromMinutes(double m) { return FromSeconds(m * 60.0); }
TimeSpan TimeSpan::FromHours(double h) { return FromSeconds(h * 3600.0); }
TimeSpan TimeSpan::FromDays(double d) { return FromSeconds(d * 86400.0); }

std::int64_t LocalOffsetTicksAtUtc(std::int64_t utcTicks) {
    // The clock's time points hold nanoseconds, about 292 years either side
    // of 1970; instants beyond take the offset at the edge of that range.
    constexpr std::int64_t kEdgeSeconds = 9'000'000'000LL;
    // Nine billion seconds is about 285 years, so the time point below stays within its nanosecond
    // range.
    const std::int64_t unixSeconds =
        std::clamp((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond, -kEdgeSeconds, kEdgeSeconds);
    engine::Clock::TimePoint at{std::chrono::seconds(unixSeconds)};
    return engine::Clock::UtcOffsetSeconds(at) * TimeSpan::TicksPerSecond;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind,
                   int millisecond)
    : _kind(kind) {
    // Year and month are clamped before the day, whose limit depends on them: 2023-02-31 becomes
    // 2023-02-28, and 2024-02-31 becomes 2024-02-29.
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, DaysInMonth(year, month));
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    second = std::clamp(second, 0, 59);
    millisecond = std::clamp(millisecond, 0, 999);
    _ticks = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() { return DateTime(UtcTicksNow(), DateTimeKind::Utc); }
DateTime DateTime::Now() {
    const std::int64_t utc = UtcTicksNow();
    return DateTime(ClampTicks(static_cast<long double>(utc + LocalOffsetTicksAtUtc(utc))), DateTimeKind::Local);
}
DateTime DateTime::Today() { return Now().Date(); }

DateTime DateTime::FromUnixMilliseconds(std::int64_t ms) {
    return DateTime(ClampTicks(static_cast<long double>(UnixEpochTicks) +
                               static_cast<long double>(ms) * TimeSpan::TicksPerMillisecond),
                    DateTimeKind::Utc);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(_ticks / TimeSpan::TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(_ticks / TimeSpan::TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(_ticks / TimeSpan::TicksPerDay, y, m, d);
    return d;
}
// Adding one makes day 0 read as 1, Monday. 1970-01-01 is day 719162, and 719163 % 7 is 4,
// Thursday.
DayOfWeek DateTime::GetDayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
    // January 1 is day 1, not 0.
    return static_cast<int>(_ticks / TimeSpan::TicksPerDay - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::AddTicks(std::int64_t t) const {
    return DateTime(ClampTicks(static_cast<long double>(_ticks) + static_cast<long double>(t)), _kind);
}

// Subtracts directly instead of negating the span for AddTicks, since negating the smallest 64-bit
// value overflows.
DateTime DateTime::operator-(TimeSpan s) const {
    return DateTime(ClampTicks(static_cast<long double>(_ticks) - static_cast<long double>(s.Ticks)), _kind);
}

DateTime DateTime::ToUniversalTime() const {
    // An unspecified kind is treated as local here, but as UTC in ToLocalTime.
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset at the local wall time: try the offset at the naive instant, then refine.
    std::int64_t off = LocalOffsetTicksAtUtc(_ticks);
    // The second pass matters near a clock change. If the offset goes from +1 to +2 hours at 01:00
    // UTC, local 01:30 first reads +2; looking again at 23:30 UTC gives +1, so the result is 00:30
    // UTC.
    off = LocalOffsetTicksAtUtc(_ticks - off);
    return DateTime(ClampTicks(static_cast<long double>(_ticks) - off), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return DateTime(ClampTicks(static_cast<long double>(_ticks) + LocalOffsetTicksAtUtc(_ticks)),
                    DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
    if (_kind == DateTimeKind::Local) {
        std::int64_t off = LocalOffsetTicksAtUtc(_ticks);
        off = LocalOffsetTicksAtUtc(_ticks - off);
        std::int64_t utc = _ticks - off;
        // Early local dates can fall before tick 0 in UTC: 0001-01-01 00:00 at +1 hour gives
        // -36,000,000,000. Adding 2^62 wraps it into the 62 tick bits.
        if (utc < 0) utc += kTwo62;
        // Kind 2 sets the top bit, so a stored local time is a negative number.
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | (std::uint64_t{2} << kKindShift));
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) |
                                      (static_cast<std::uint64_t>(_kind) << kKindShift));
}

DateTime DateTime::FromBinary(std::int64_t data) {
    // Unsigned, so the shift brings in zeros and the kind reads 0 to 3.
    const auto u = static_cast<std::uint64_t>(data);
    const int kind = static_cast<int>(u >> kKindShift);
    std::int64_t ticks = static_cast<std::int64_t>(u & static_cast<std::uint64_t>(kTicksMask));
    // Kinds 2 and 3 both read as local.
    if (kind >= 2) {
        // Undoes the wrap from ToBinary. Values within a day of 2^62 lie far above MaxTicks, so no
        // valid date is mistaken for a wrapped one.
        if (ticks > kTwo62 - TimeSpan::TicksPerDay) ticks -= kTwo62;
        return DateTime(ClampTicks(static_cast<long double>(ticks) + LocalOffsetTicksAtUtc(ticks)),
                        DateTimeKind::Local);
    }
    // Caps ticks beyond the last date; the mask has already ruled out negative ones.
    return DateTime(std::min(ticks, MaxTicks), static_cast<DateTimeKind>(kind));
}

// Leaves out the kind and the fraction of a second, so different values can print alike.
std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

}  // namespace lm
