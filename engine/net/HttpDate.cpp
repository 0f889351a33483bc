/*
 * Reads the three date forms HTTP allows and writes the fixed one. ParseHttpDate moves one Cursor
 * from left to right over the text; each helper takes its piece and advances the cursor, and the
 * first piece that does not fit ends the parse with nullopt. The fields are then checked as a
 * calendar date, joined into seconds and shifted to UTC by the zone offset. FormatHttpDate goes
 * the other way, from a clock instant to text.
 */
#include "engine/net/HttpDate.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <fmt/format.h>

namespace engine::net {
namespace {
constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};
// Used only to recognise a day name. The name is not compared with the date, so "Mon, 06 Nov 1994"
// reads the same as "Sun, 06 Nov 1994".
constexpr std::array<std::string_view, 7> kDays = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"sunday",   "monday", "tuesday", "wednesday",
                                                       "thursday", "friday", "saturday"};

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A small cursor over the text.
struct Cursor {
    // A view, not a copy: the text must outlive the cursor. Failed reads do not put p back, so a
    // caller gives up or goes on from where it stopped.
    std::string_view s;
    std::size_t p = 0;
    bool End() const { return p >= s.size(); }
    void SkipSpaces() {
        while (!End() && (s[p] == ' ' || s[p] == '\t')) ++p;
    }
    bool Char(char c) {
        if (End() || s[p] != c) return false;
        ++p;
        return true;
    }
    // May return an empty view without moving; the name lookups then find no match, because
    // IEquals compares lengths first.
    std::string_view Word() {
        std::size_t b = p;
        while (!End() && std::isalpha(static_cast<unsigned char>(s[p]))) ++p;
        return s.substr(b, p - b);
    }
    // Exactly minDigits..maxDigits digits.
    bool Number(int& out, int minDigits, int maxDigits) {
        std::size_t b = p;
        int v = 0;
        // The cap of maxDigits, at most 4 in the calls here, also keeps v far from overflow.
        while (!End() && std::isdigit(static_cast<unsigned char>(s[p])) && static_cast<int>(p - b) < maxDigits) {
            v = v * 10 + (s[p] - '0');
            ++p;
        }
        const int n = static_cast<int>(p - b);
        if (n < minDigits) return false;
        // A longer run of digits is refused rather than split: with 2..2, "123" reads 12, sees the
        // 3 and fails.
        if (!End() && std::isdigit(static_cast<unsigned char>(s[p]))) return false;
        out = v;
        return true;
    }
};

// Returns 1 to 12, or 0 for no match, which callers must reject before the value reaches ValidDay.
int MonthIndex(std::string_view w) {
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (IEquals(w, kMonths[i])) return static_cast<int>(i) + 1;
    return 0;
}

bool IsDayName(std::string_view w) {
    for (auto d : kDays)
        if (IEquals(w, d)) return true;
    for (auto d : kLongDays)
        if (IEquals(w, d)) return true;
    return false;
}

bool TimeOfDay(Cursor& c, int& h, int& m, int& s) {
    // The chain stops at the first failure, so the range checks see only numbers that were read.
    // Second 60 is let through for leap seconds.
    return c.Number(h, 2, 2) && c.Char(':') && c.Number(m, 2, 2) && c.Char(':') && c.Number(s, 2, 2) && h <= 23 &&
           m <= 59 && s <= 60;
}

// Offset in seconds east of UTC; false when the text is not a zone.
bool Zone(Cursor& c, bool& has, int& offset) {
    c.SkipSpaces();
    has = false;
    offset = 0;
    // No zone at all is accepted; has stays false to tell the caller so.
    if (c.End()) return true;
    if (c.s[c.p] == '+' || c.s[c.p] == '-') {
        const int sign = c.s[c.p] == '-' ? -1 : 1;
        ++c.p;
        int hhmm = 0;
        if (!c.Number(hhmm, 4, 4)) return false;
        const int hh = hhmm / 100, mm = hhmm % 100;
        if (hh > 23 || mm > 59) return false;
        // "-0530" gives hhmm 530, hh 5, mm 30 and offset -19800. The parser subtracts the offset,
        // so 10:00 at -0530 becomes 15:30 UTC.
        offset = sign * (hh * 3600 + mm * 60);
        has = true;
        return true;
    }
    auto w = c.Word();
    if (IEquals(w, "GMT") || IEquals(w, "UTC") || IEquals(w, "UT") || IEquals(w, "Z")) {
        has = true;
        return true;
    }
    return false;
}

// Needs m in 1..12, as it indexes the table. By the leap rule 2000 has a 29 February and 1900 has
// not.
bool ValidDay(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int max = m == 2 && leap ? 29 : days[m - 1];
    return d >= 1 && d <= max;
}
}  // namespace

std::optional<HttpDate> ParseHttpDate(std::string_view text) {
    Cursor c{text};
    c.SkipSpaces();
    int year = 0, month = 0, day = 0, h = 0, mi = 0, se = 0;
    bool hasZone = false;
    int offset = 0;

    auto first = c.Word();
    if (first.empty() || !IsDayName(first)) return std::nullopt;
    // The comma tells the forms apart: asctime has none after the day name.
    if (c.Char(',')) {
        c.SkipSpaces();
        if (!c.Number(day, 1, 2)) return std::nullopt;
        if (c.Char('-')) {
            // RFC 850: 06-Nov-94
            month = MonthIndex(c.Word());
            if (!month || !c.Char('-')) return std::nullopt;
            int yy = 0;
            std::size_t before = c.p;
            if (!c.Number(yy, 2, 4)) return std::nullopt;
            const std::size_t digits = c.p - before;
            // Two digits pivot at 70: 94 becomes 1994, 70 becomes 1970 and 69 becomes 2069. Three
            // digits pass Number's range and are refused by the next branch.
            if (digits == 2) yy += yy < 70 ? 2000 : 1900;
            else if (digits != 4) return std::nullopt;
            year = yy;
        } else {
            // IMF-fixdate: 06 Nov 1994
            c.SkipSpaces();
            month = MonthIndex(c.Word());
            c.SkipSpaces();
            if (!month || !c.Number(year, 4, 4)) return std::nullopt;
        }
        c.SkipSpaces();
        if (!TimeOfDay(c, h, mi, se)) return std::nullopt;
        if (!Zone(c, hasZone, offset)) return std::nullopt;
    } else {
        // asctime: Nov  6 08:49:37 1994
        c.SkipSpaces();
        month = MonthIndex(c.Word());
        c.SkipSpaces();
        if (!month || !c.Number(day, 1, 2)) return std::nullopt;
        c.SkipSpaces();
        if (!TimeOfDay(c, h, mi, se)) return std::nullopt;
        c.SkipSpaces();
        if (!c.Number(year, 4, 4)) return std::nullopt;
        if (!Zone(c, hasZone, offset)) return std::nullopt;
    }
    c.SkipSpaces();
    // Text left over after the zone makes the whole date invalid.
    if (!c.End() || year < 1 || !ValidDay(year, month, day)) return std::nullopt;
    if (se == 60) se = 59;  // a leap second reads as the second before

    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
    // Summed in whole seconds, whose range is far wider than the clock's, so the limits can be
    // tested before the cast to the clock's finer unit could overflow.
    const sys_seconds at = date + hours{h} + minutes{mi} + seconds{se} - seconds{offset};
    // The clock's time points hold about 292 years either side of 1970.
    if (at < time_point_cast<seconds>(system_clock::time_point::min()) ||
        at > time_point_cast<seconds>(system_clock::time_point::max()))
        return std::nullopt;
    return HttpDate{time_point_cast<system_clock::duration>(at), hasZone};
}

std::string FormatHttpDate(std::chrono::system_clock::time_point utc) {
    using namespace std::chrono;
    // Rounds down, not toward zero, so instants before 1970 work too: one second before the epoch
    // is day -1 plus 86399 seconds, printed as 23:59:59.
    const auto secs = floor<seconds>(utc);
    const auto days = floor<std::chrono::days>(secs);
    const year_month_day ymd{days};
    const hh_mm_ss hms{secs - days};
    const weekday wd{days};
    // Fixed English names, independent of the locale; c_encoding() counts from Sunday as 0, which
    // sets the order here.
    static const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return fmt::format("{}, {:02} {} {:04} {:02}:{:02}:{:02} GMT", names[wd.c_encoding()],
                       static_cast<unsigned>(ymd.day()), months[static_cast<unsigned>(ymd.month()) - 1],
                       static_cast<int>(ymd.year()), hms.hours().count(), hms.minutes().count(),
                       hms.seconds().count());
}

}  // namespace engine::net
