#pragma once
// Dates as the game stores them: ticks of 100 ns since 0001-01-01 00:00 of the
// proleptic Gregorian calendar, with a kind (unspecified, UTC, local).
// Comparisons and differences use the raw ticks whatever the kind, as the
// stored data expects.

#include <compare>
#include <cstdint>
#include <string>

namespace lm {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    std::int64_t Ticks = 0;

    static TimeSpan FromTicks(std::int64_t t) { return TimeSpan{t}; }
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMinutes(double m);
    static TimeSpan FromHours(double h);
    static TimeSpan FromDays(double d);

    double TotalMilliseconds() const { return static_cast<double>(Ticks) / TicksPerMillisecond; }
    double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(Ticks) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(Ticks) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(Ticks) / TicksPerDay; }
    int Days() const { return static_cast<int>(Ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>((Ticks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((Ticks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((Ticks / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((Ticks / TicksPerMillisecond) % 1000); }

    TimeSpan operator+(TimeSpan o) const { return {Ticks + o.Ticks}; }
    TimeSpan operator-(TimeSpan o) const { return {Ticks - o.Ticks}; }
    TimeSpan operator-() const { return {-Ticks}; }
    auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}
    // A calendar date and time; out-of-range parts are clamped into range.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified, int millisecond = 0);

    static constexpr DateTime MinValue() { return DateTime(0, DateTimeKind::Unspecified); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks, DateTimeKind::Unspecified); }
    // The device's local time and UTC now, from the engine's wall clock.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();
    // Milliseconds since 1970-01-01 00:00 UTC to a UTC date.
    static DateTime FromUnixMilliseconds(std::int64_t ms);

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    DateTime WithKind(DateTimeKind k) const { return DateTime(_ticks, k); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((_ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((_ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    DayOfWeek GetDayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }
    TimeSpan TimeOfDay() const { return TimeSpan{_ticks % TimeSpan::TicksPerDay}; }

    // Adding past the range clamps at the minimum or maximum date.
    DateTime AddTicks(std::int64_t t) const;
    DateTime Add(TimeSpan s) const { return AddTicks(s.Ticks); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }

    // Conversions through the device's time zone (engine::Clock's offset).
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The 64-bit binary form (ticks in bits 0-61, kind in 62-63); a local time
    // is stored as its UTC instant with kind 2.
    std::int64_t ToBinary() const;
    static DateTime FromBinary(std::int64_t data);

    // "yyyy-MM-dd HH:mm:ss" for logs.
    std::string ToString() const;

    TimeSpan operator-(const DateTime& o) const { return TimeSpan{_ticks - o._ticks}; }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const;
    bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
    std::strong_ordering operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

// The device time zone's offset from UTC at a UTC instant given in ticks.
std::int64_t LocalOffsetTicksAtUtc(std::int64_t utcTicks);

}  // namespace lm
