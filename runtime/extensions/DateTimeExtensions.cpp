/*
 * Converts between dates and Unix counts, finds week bounds and formats day ordinals with
 * arithmetic on ticks and calendar fields. Both conversions to a date go through EpochPlusTicks,
 * which clamps; the two opposite ones subtract the epoch and divide. LastDayOfWeek builds on
 * FirstDayOfWeek.
 */
#include "runtime/extensions/DateTimeExtensions.h"

#include <fmt/format.h>

namespace lm {
namespace {
DateTime EpochPlusTicks(long double ticks) {
    const long double at = static_cast<long double>(DateTime::UnixEpochTicks) + ticks;
    // The clamps come before the cast because converting a floating value outside the int64 range
    // is undefined.
    if (at <= 0) return DateTime(0, DateTimeKind::Utc);
    if (at >= static_cast<long double>(DateTime::MaxTicks)) return DateTime(DateTime::MaxTicks, DateTimeKind::Utc);
    return DateTime(static_cast<std::int64_t>(at), DateTimeKind::Utc);
}
}  // namespace

DateTime DateTimeExtensions::UnixTimeStampToDateTime(std::int64_t milliseconds) {
    // The cast comes before the multiplication, so a huge count grows in floating point instead of
    // overflowing int64.
    return EpochPlusTicks(static_cast<long double>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

std::int64_t DateTimeExtensions::Timestamp(const DateTime& date) {
    return (date.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
}

std::int64_t DateTimeExtensions::TotalSeconds(const DateTime& date) {
    return (date.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

DateTime DateTimeExtensions::TotalSecondsAbort(std::int64_t seconds) {
    return EpochPlusTicks(static_cast<long double>(seconds) * TimeSpan::TicksPerSecond);
}

DateTime DateTimeExtensions::FirstDayOfWeek(const DateTime& date) {
    // With Sunday as 0, Wednesday gives (3 + 6) % 7 = 2 days back and Sunday gives 6.
    const int sinceMonday = (static_cast<int>(date.GetDayOfWeek()) + 6) % 7;
    return date.AddTicks(-static_cast<std::int64_t>(sinceMonday) * TimeSpan::TicksPerDay);
}

DateTime DateTimeExtensions::LastDayOfWeek(const DateTime& date) {
    return FirstDayOfWeek(date).AddTicks(7 * TimeSpan::TicksPerDay);
}

std::string DateTimeExtensions::ToOrdinalNumber(const DateTime& date) {
    const int day = date.Day();
    const char* suffix = "th";
    switch (day) {
        case 1:
        case 21:
        case 31: suffix = "st"; break;
        case 2:
        case 22: suffix = "nd"; break;
        case 3:
        case 23: suffix = "rd"; break;
        default: break;
    }
    return fmt::format("{}{}", day, suffix);
}

bool DateTimeExtensions::IsToday(const DateTime& date) {
    // Read once, so that the three fields are compared with the same moment even around midnight.
    const DateTime now = DateTime::Now();
    return date.Year() == now.Year() && date.Month() == now.Month() && date.Day() == now.Day();
}

}  // namespace lm
