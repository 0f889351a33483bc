#pragma once
// Dates and Unix time (epoch 1970-01-01 00:00:00 UTC), week bounds and day
// ordinals. A date's clock reading is taken as it is, whatever its kind: a
// local date counts with its wall-clock reading as if it were UTC.

#include <cstdint>
#include <string>

#include "runtime/DateTime.h"

namespace lm {

class DateTimeExtensions {
public:
    DateTimeExtensions() = delete;

    // The epoch plus the milliseconds, as a UTC date (clamped to the date range).
    static DateTime UnixTimeStampToDateTime(std::int64_t milliseconds);
    // Milliseconds from the epoch to the date's reading, truncated toward zero.
    static std::int64_t Timestamp(const DateTime& date);
    // Seconds from the epoch to the date's reading, truncated toward zero.
    static std::int64_t TotalSeconds(const DateTime& date);
    // The epoch plus the seconds, as a UTC date (clamped to the date range).
    static DateTime TotalSecondsAbort(std::int64_t seconds);

    // The Monday of the date's week at the same time of day (a Sunday belongs
    // to the week that began six days earlier).
    static DateTime FirstDayOfWeek(const DateTime& date);
    // The Monday that begins the next week, at the same time of day.
    static DateTime LastDayOfWeek(const DateTime& date);

    // "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th" ... "21st", "31st".
    static std::string ToOrdinalNumber(const DateTime& date);

    // Same year, month and day as today on the device's local clock.
    static bool IsToday(const DateTime& date);
};

}  // namespace lm
