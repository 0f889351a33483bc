// HTTP dates, header lines and URL handling: pure functions, no network.
#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "engine/net/Url.h"

using namespace engine::net;

namespace {
// Whole seconds since 1970, negative for earlier dates, so that dates can be compared with plain
// numbers.
long long Unix(const HttpDate& d) {
    return std::chrono::duration_cast<std::chrono::seconds>(d.time.time_since_epoch()).count();
}
}  // namespace

TEST(HttpDate, ReadsTheThreeFormsAndZones) {
    struct Case {
        const char* text;
        long long unix;
        // False if the text names no zone. The time is then read as UTC, which is why those rows
        // give the same number as the GMT ones.
        bool hasZone;
    };
    // An offset is subtracted to reach UTC: 10:49:37 +0200 is 08:49:37 GMT. Names of days and
    // months match in any case. For two-digit years, 70 gives 1970 and 69 gives 2069.
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777, true},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777, true},
        {"Sun Nov  6 08:49:37 1994", 784111777, false},
        {"Sun, 06 Nov 1994 10:49:37 +0200", 784111777, true},
        {"sun, 06 nov 1994 08:49:37 utc", 784111777, true},
        {"Thu, 29 Feb 2024 23:59:60 GMT", 1709251199, true},  // a leap second reads as :59
        {"Sun, 06 Nov 1994 08:49:37", 784111777, false},
        {"Thursday, 01-Jan-70 00:00:00 GMT", 0, true},
        {"Tuesday, 01-Jan-69 00:00:00 GMT", 3124224000, true},  // two-digit years below 70 are 20xx
    };
    for (const auto& c : cases) {
        auto d = ParseHttpDate(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(Unix(*d), c.unix) << c.text;
        EXPECT_EQ(d->hasZone, c.hasZone) << c.text;
    }
}

TEST(HttpDate, RefusesWhatIsNotADate) {
    // Among these are a day that its month lacks, hour 24, text after the zone, missing seconds,
    // years with three or five digits and an offset of 25 hours. A parser that rolled values over
    // would turn 31 Feb into a day in March.
    for (const char* text : {"", "yesterday", "Sun, 31 Feb 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:00:00 GMT",
                             "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT trailing",
                             "Sun, 06 Nov 1994 08:49 GMT", "Sun, 06 Nov 1994 08:49:37 PST8",
                             "Sun, 06 Nov 19940 08:49:37 GMT", "06 Nov 1994 08:49:37 GMT",
                             "Sunday, 06-Nov-994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 +2500"}) {
        EXPECT_FALSE(ParseHttpDate(text)) << text;
    }
}

TEST(HttpDate, ADateTheClockCannotHoldIsRefused) {
    // The clock counts nanoseconds in 64 bits: about 1677-09-21 to 2262-04-11.
    for (const char* text : {"Mon, 01 Jan 0001 00:00:00 GMT", "Fri, 31 Dec 9999 23:59:59 GMT",
                             "Sat, 12 Apr 2262 00:00:00 GMT", "Mon, 20 Sep 1677 00:00:00 GMT"})
        EXPECT_FALSE(ParseHttpDate(text)) << text;
    auto last = ParseHttpDate("Tue, 11 Apr 2262 00:00:00 GMT");
    ASSERT_TRUE(last);
    // 2^63 nanoseconds are about 9223372036 seconds, 85636 more than this. That is less than a
    // day, so this is the last midnight that fits.
    EXPECT_EQ(Unix(*last), 9223286400);
    auto first = ParseHttpDate("Sat, 01 Jan 1678 00:00:00 GMT");
    ASSERT_TRUE(first);
    EXPECT_EQ(Unix(*first), -9214560000);
}

TEST(HttpDate, FormatsTheFixedForm) {
    // A whole number of seconds, as the text form holds nothing finer. That makes the exact
    // comparison after parsing it back possible.
    const std::chrono::system_clock::time_point t{std::chrono::seconds(784111777)};
    EXPECT_EQ(FormatHttpDate(t), "Sun, 06 Nov 1994 08:49:37 GMT");
    auto back = ParseHttpDate(FormatHttpDate(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, t);
}

TEST(HttpHeaderLines, FieldsAreTrimmedAndEachAnswerStartsAfresh) {
    HttpFields fields;
    // Lines of two answers in a row, as a redirect produces them. The second status line clears
    // the fields, so Location from the first must be gone at the end.
    for (const char* line : {"HTTP/1.1 301 Moved\r\n", "Location: https://b.example/\r\n", "\r\n",
                             "HTTP/1.1 200 OK\r\n", "  Content-Type :  text/plain; charset=utf-8 \r\n",
                             "no colon\r\n", ": no name\r\n", "\r :value after a stray return\r\n",
                             "\t \t: blanks for a name\r\n", "Empty:\r\n", "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"})
        ReadHeaderLine(line, fields);
    // Names and values lose the blanks around them. Lines without a colon or with a blank name are
    // dropped, while "Empty" stays with an empty value.
    const HttpFields expected = {{"Content-Type", "text/plain; charset=utf-8"},
                                 {"Empty", ""},
                                 {"Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT"}};
    EXPECT_EQ(fields, expected);
}

TEST(Url, ResolvesReferencesAsRfc3986Does) {
    struct Case {
        const char* base;
        const char* ref;
        const char* out;
    };
    // A relative path replaces what follows the last slash of the base. So "levels/" is kept and
    // "levels" is dropped, and a reference with a leading slash replaces the whole path.
    const Case cases[] = {
        {"https://a.example/", "db/themegroup/1/2/3", "https://a.example/db/themegroup/1/2/3"},
        {"https://a.example/levels/", "db/x", "https://a.example/levels/db/x"},
        {"https://a.example/levels", "db/x", "https://a.example/db/x"},
        {"https://a.example/levels/", "/db/x", "https://a.example/db/x"},
        {"https://a.example/levels/", "../x", "https://a.example/x"},
        {"http://127.0.0.1:8080/", "a?b=1", "http://127.0.0.1:8080/a?b=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveUrl(c.base, c.ref), c.out) << c.base << " + " << c.ref;
    EXPECT_FALSE(ResolveUrl("not a base", "x"));
}

TEST(Url, ParsesPartsAndKnowsLoopbackHosts) {
    auto p = ParseUrl("HTTPS://Host.Example:8443/a/b?q");
    ASSERT_TRUE(p);
    // The scheme is lowered, so callers can compare it directly. The path below ends before the
    // question mark.
    EXPECT_EQ(p->scheme, "https");
    EXPECT_EQ(p->port, "8443");
    EXPECT_EQ(p->path, "/a/b");
    EXPECT_FALSE(ParseUrl("just words"));
    EXPECT_FALSE(ParseUrl(std::string_view("http://a\0b/", 11)));
    for (const char* h : {"127.0.0.1", "127.255.1.2", "localhost", "LOCALHOST", "[::1]", "::1"})
        EXPECT_TRUE(IsLoopbackHost(h)) << h;
    // A name that merely starts with "localhost" is not local, and "127.0.0" lacks its fourth
    // part.
    for (const char* h : {"128.0.0.1", "10.0.0.1", "localhost.example", "example.com", "[::2]", "127.0.0"})
        EXPECT_FALSE(IsLoopbackHost(h)) << h;
}
