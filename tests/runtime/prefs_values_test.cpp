// The preference-store encodings of flags and dates, and the typed values
// bound to one key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "runtime/prefs/PrefsBool.h"
#include "runtime/prefs/PrefsDateTime.h"
#include "runtime/prefs/PrefsInt.h"
#include "runtime/prefs/PrefsList.h"
#include "runtime/prefs/PrefsString.h"

using engine::PlayerPrefs;
using lm::DateTime;
using lm::DateTimeKind;
using lm::PlayerPrefsExtensions;

namespace {
// Changes the zone of the whole process, and it stays changed after the test, so a test that
// depends on the zone sets its own. The last argument of setenv replaces an existing value, and
// tzset makes the C library read it again.
void SetZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}
}  // namespace

TEST(PlayerPrefsExtensions, BooleanEncodingTable) {
    struct Case {
        const char* name;
        std::optional<int> stored;  // none: key missing
        bool defaultValue;
        bool expected;
        int storedAfter;
    };
    // Only the integer 1 reads as true. Other numbers read as false even when the default is true,
    // and they stay in the store as they were. A missing key gives the default and is filled with
    // it, as 1 or 0.
    const std::vector<Case> cases{
        {"missing, default true", std::nullopt, true, true, 1},
        {"missing, default false", std::nullopt, false, false, 0},
        {"stored 1", 1, false, true, 1},
        {"stored 0", 0, true, false, 0},
        {"stored 2 is not true", 2, true, false, 2},
        {"stored -1 is not true", -1, true, false, -1},
    };
    for (const auto& c : cases) {
        // Without this, the rows with a missing key would find the number left by the row before.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("flag", *c.stored);
        EXPECT_EQ(PlayerPrefsExtensions::GetBool("flag", c.defaultValue), c.expected) << c.name;
        // No row stores 99, so getting it back would mean that the key is missing.
        EXPECT_EQ(PlayerPrefs::GetInt("flag", 99), c.storedAfter) << c.name;
        // GetBool has already filled a missing key at this point, so PrefsBool reads a stored
        // number in every row and has to decode it the same way.
        lm::PrefsBool value("flag", c.defaultValue);
        EXPECT_EQ(value.Value(), c.expected) << c.name;
    }
    // The default written by the first read wins over a later default.
    PlayerPrefs::DeleteAll();
    // This read stores 1, so the next one finds the key and ignores its default of false.
    EXPECT_TRUE(PlayerPrefsExtensions::GetBool("sound", true));
    EXPECT_TRUE(PlayerPrefsExtensions::GetBool("sound", false));
    PlayerPrefsExtensions::SetBool("sound", false);
    EXPECT_EQ(PlayerPrefs::GetInt("sound", 99), 0);
}

TEST(PlayerPrefsExtensions, DateEncodingTable) {
    // With a zero offset a local time has the same ticks as the UTC one, which makes the text
    // expected for the local row a fixed number.
    SetZone("UTC");
    struct Case {
        const char* name;
        DateTime value;
        const char* text;
    };
    // The text is a signed 64-bit number with the kind in the top two bits and the ticks below
    // them. 2025-01-01 is 638712864000000000 ticks. The UTC mark adds 2^62 and gives
    // 5250398882427387904; the local mark sets the sign bit, which subtracts 2^63 and gives
    // -8584659172854775808; an unspecified kind adds nothing.
    const std::vector<Case> cases{
        {"minimum date", DateTime::MinValue(), "0"},
        {"UTC instant", DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc), "5250398882427387904"},
        {"local time, stored negative", DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Local), "-8584659172854775808"},
        {"unspecified kind", DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Unspecified), "638712864000000000"},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefsExtensions::SetDate("d", c.value);
        EXPECT_EQ(PlayerPrefs::GetString("d"), c.text) << c.name;
        // No row holds the maximum date, so a read that fell back to the default would show up.
        const DateTime back = PlayerPrefsExtensions::GetDate("d", DateTime::MaxValue());
        EXPECT_EQ(back.Ticks(), c.value.Ticks()) << c.name;
        // Kind is compared separately from the ticks, so a date with the right number but the
        // wrong mark fails here.
        EXPECT_EQ(back.Kind(), c.value.Kind()) << c.name;
        lm::PrefsDateTime value("d", DateTime::MaxValue());
        EXPECT_EQ(value.Value().Ticks(), c.value.Ticks()) << c.name;
    }
}

TEST(PlayerPrefsExtensions, StoredLocalDatesFollowAChangeOfTimeZone) {
    SetZone("Europe/Berlin");  // UTC+2 in July
    const DateTime noon(2025, 7, 1, 12, 0, 0, DateTimeKind::Local);
    PlayerPrefsExtensions::SetDate("pet_time", noon);
    const std::string text = PlayerPrefs::GetString("pet_time");
    // The minus sign comes from the top bit, which marks a local date.
    EXPECT_EQ(text[0], '-');
    EXPECT_EQ(PlayerPrefsExtensions::GetDate("pet_time", DateTime::MinValue()).Hour(), 12);

    SetZone("America/New_York");  // UTC-4 in July: the same instant reads six hours earlier
    // Noon in Berlin is stored as the instant 10:00 UTC, and reading converts it to the zone in
    // force at that moment: 10 - 4 gives 6.
    const DateTime moved = PlayerPrefsExtensions::GetDate("pet_time", DateTime::MinValue());
    EXPECT_EQ(moved.Kind(), DateTimeKind::Local);
    EXPECT_EQ(moved.Hour(), 6);
    EXPECT_EQ(moved.Day(), 1);
    EXPECT_EQ(PlayerPrefs::GetString("pet_time"), text) << "reading never rewrites";

    // A UTC date does not move with the zone.
    PlayerPrefsExtensions::SetDate("utc", DateTime(2025, 7, 1, 12, 0, 0, DateTimeKind::Utc));
    SetZone("Asia/Tokyo");
    EXPECT_EQ(PlayerPrefsExtensions::GetDate("utc", DateTime::MinValue()).Hour(), 12);
    // A new object is needed to read the store afresh. The same instant, 10:00 UTC, is 19:00 in
    // Tokyo at UTC+9.
    lm::PrefsDateTime value("pet_time", DateTime::MinValue());
    EXPECT_EQ(value.Value().Hour(), 19);
}

TEST(PlayerPrefsExtensions, MissingAndDamagedDates) {
    PlayerPrefs::DeleteAll();
    const DateTime fallback(2024, 5, 6, 7, 8, 9, DateTimeKind::Utc);
    // GetDate writes the default of a missing key; PrefsDateTime does not.
    lm::PrefsDateTime value("lazy", fallback);
    EXPECT_EQ(value.Value(), fallback);
    // Checked after Value() has run, so it is the read itself that must leave the store alone.
    EXPECT_FALSE(PlayerPrefs::HasKey("lazy"));
    EXPECT_EQ(PlayerPrefsExtensions::GetDate("eager", fallback), fallback);
    // The default is written in the same encoding as any other date, so the next read gives back
    // both its ticks and its kind.
    EXPECT_EQ(PlayerPrefs::GetString("eager"), PlayerPrefsExtensions::EncodeDate(fallback));

    // Text from outside that is not a decimal 64-bit integer reads as the
    // default and stays in the store untouched.
    for (const char* text : {"", "abc", "12x", "99999999999999999999", "+-5", "1.5"}) {
        // A text is taken as a whole or not at all: "12x" does not read as 12. The twenty nines
        // are beyond the 64-bit range, and "+-5" has two signs.
        PlayerPrefs::SetString("bad", text);
        EXPECT_EQ(PlayerPrefsExtensions::GetDate("bad", fallback), fallback) << text;
        lm::PrefsDateTime bad("bad", fallback);
        EXPECT_EQ(bad.Value(), fallback) << text;
        EXPECT_EQ(PlayerPrefs::GetString("bad"), text);
    }
    // Blanks around the number are the one kind of extra text that is ignored.
    PlayerPrefs::SetString("spaced", " 5250398882427387904 ");
    EXPECT_EQ(PlayerPrefsExtensions::GetDate("spaced", fallback), DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc));
}

TEST(PlayerPrefsExtensions, DatesUnderKeysOfAnotherKind) {
    PlayerPrefs::DeleteAll();
    const DateTime fallback(2024, 5, 6, 7, 8, 9, DateTimeKind::Utc);
    const DateTime stored(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*put)(const std::string& key);
        bool readsStored;
    };
    // The zero integer and the empty text look like unset values, yet each is an entry. GetDate
    // must not take them for a missing key and write its default over them.
    const std::vector<Case> cases{
        {"an integer", [](const std::string& k) { PlayerPrefs::SetInt(k, 5); }, false},
        {"a zero integer", [](const std::string& k) { PlayerPrefs::SetInt(k, 0); }, false},
        {"a float", [](const std::string& k) { PlayerPrefs::SetFloat(k, 2.5f); }, false},
        {"an empty text", [](const std::string& k) { PlayerPrefs::SetString(k, ""); }, false},
        {"a date", [](const std::string& k) { PlayerPrefs::SetString(k, "5250398882427387904"); }, true},
    };
    for (const Case& c : cases) {
        // Each row has a key of its own, so the log count concerns that row alone and the entries
        // can still be read after the loop.
        const std::string key = std::string("date as ") + c.name;
        c.put(key);
        ASSERT_NE(PlayerPrefs::Find(key), nullptr) << c.name;
        // A copy rather than the pointer, so that a change of content or kind made by the read is
        // noticed below.
        const engine::PrefsStore::Value before = *PlayerPrefs::Find(key);
        lmtest::LogCapture log;
        EXPECT_EQ(PlayerPrefsExtensions::GetDate(key, fallback), c.readsStored ? stored : fallback) << c.name;
        // An entry that cannot be read as a date is reported once, with the method's name and the
        // key; a good one is read in silence.
        EXPECT_EQ(log.Count({"GetDate", key}), c.readsStored ? 0 : 1) << c.name;
        // The entry stays as it was, of its own kind.
        ASSERT_NE(PlayerPrefs::Find(key), nullptr) << c.name;
        EXPECT_TRUE(*PlayerPrefs::Find(key) == before) << c.name;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("date as an integer"), 5);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("date as a float"), 2.5f);
    // Find answers null for an unknown key, which gives the null checks in the loop their meaning.
    EXPECT_EQ(PlayerPrefs::Find("never stored"), nullptr);
}

TEST(PrefsValue, LoadsOnceAndSetAlwaysWritesAndRaises) {
    PlayerPrefs::SetString("name", "stored");
    lm::PrefsString value("name", "default");
    // The first read loads the value and keeps it. Later writes to the same key that bypass this
    // object are not seen by it.
    EXPECT_EQ(value.Value(), "stored");
    PlayerPrefs::SetString("name", "changed elsewhere");
    EXPECT_EQ(value.Value(), "stored") << "the cache is not refreshed";

    std::vector<std::string> updates;
    value.OnUpdate.Add([&](const std::string& v) { updates.push_back(v); });
    // This equals the cached value but not the store, which now holds "changed elsewhere".
    // Skipping the write as unchanged would leave that text in place.
    value.Set("stored");
    EXPECT_EQ(updates, std::vector<std::string>{"stored"}) << "raised even when unchanged";
    EXPECT_EQ(PlayerPrefs::GetString("name"), "stored");
    // The second argument silences OnUpdate; the store is still written.
    value.Set("quiet", true);
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "quiet");

    // The raw setter replaces the cache only; a first read still loads over it.
    lm::PrefsString other("name", "default");
    // The object has not been read yet, so setting the cache does not count as loading, and the
    // next read puts the stored "quiet" over "raw".
    other.Value(std::string("raw"));
    EXPECT_EQ(other.Value(), "quiet");

    lm::PrefsString missing("nothing_here", "fallback");
    EXPECT_EQ(missing.Value(), "fallback");
    // A default given for a missing key is not written to the store by reading it.
    EXPECT_FALSE(PlayerPrefs::HasKey("nothing_here"));
}

TEST(PrefsInt, ArithmeticTable) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        std::int32_t start;
        std::function<void(lm::PrefsInt&)> op;
        std::int32_t expected;
    };
    // Results stop at the ends of the 32-bit range instead of wrapping, and fractions are cut
    // toward zero: 3.5 gives 3 and -3.5 gives -3. 16777217 is 2^24 + 1, which a float cannot hold,
    // so even a factor of 1 turns it into 16777216. 2^20 times 2^12 is 2^32, which would wrap to 0
    // in 32 bits but gives the maximum.
    const std::vector<Case> cases{
        {"x 0.5 of 7", 7, [](lm::PrefsInt& v) { v.Multiply(0.5f); }, 3},
        {"x 0.5 of -7", -7, [](lm::PrefsInt& v) { v.Multiply(0.5f); }, -3},
        {"float multiply in single precision", 16777217, [](lm::PrefsInt& v) { v.Multiply(1.0f); }, 16777216},
        {"float product above the range", kMax, [](lm::PrefsInt& v) { v.Multiply(2.0f); }, kMax},
        {"float product below the range", 1 << 30, [](lm::PrefsInt& v) { v.Multiply(-3.0f); }, kMin},
        {"infinite multiplier", 3, [](lm::PrefsInt& v) { v.Multiply(std::numeric_limits<float>::infinity()); }, kMax},
        {"not a number keeps the value", 5, [](lm::PrefsInt& v) { v.Multiply(std::nanf("")); }, 5},
        {"integer multiply", -6, [](lm::PrefsInt& v) { v.Multiply(7); }, -42},
        {"integer product out of range", 1 << 20, [](lm::PrefsInt& v) { v.Multiply(1 << 12); }, kMax},
        {"add", 40, [](lm::PrefsInt& v) { v.Add(2); }, 42},
        {"add past the top", kMax - 1, [](lm::PrefsInt& v) { v.Add(5); }, kMax},
        {"add past the bottom", kMin + 1, [](lm::PrefsInt& v) { v.Add(-5); }, kMin},
        {"increment", 9, [](lm::PrefsInt& v) { ++v; }, 10},
    };
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("coins", c.start);
        // A new object for each row, because one that has already loaded would go on using the
        // number of the row before.
        lm::PrefsInt value("coins", 0);
        int updates = 0;
        value.OnUpdate.Add([&](const std::int32_t&) { ++updates; });
        c.op(value);
        EXPECT_EQ(static_cast<std::int32_t>(value), c.expected) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), c.expected) << c.name;
        // An operation raises one update even if the number stays the same, as in the not-a-number
        // row.
        EXPECT_EQ(updates, 1) << c.name;
    }
    lm::PrefsInt counter("counter", 0);
    // The prefix form returns the object itself, not a copy, so further calls on the result reach
    // the same value.
    EXPECT_EQ(&++counter, &counter);
}

TEST(PrefsList, EncodingTable) {
    auto toInt = [](const std::string& s) { return std::stoi(s); };
    lm::PrefsList<int> ints("ints", toInt, ',', {99});

    ints.Set({3});
    EXPECT_EQ(PlayerPrefs::GetString("ints"), "3");
    // Read through a new list, so the value is decoded from the store and does not come from the
    // cache of ints.
    EXPECT_EQ(lm::PrefsList<int>("ints", toInt, ',', {99}).Value(), std::vector<int>{3});

    ints.Set({1, -2, 30});
    EXPECT_EQ(PlayerPrefs::GetString("ints"), "1,-2,30");
    EXPECT_EQ(lm::PrefsList<int>("ints", toInt, ',', {99}).Value(), (std::vector<int>{1, -2, 30}));

    // An empty list is stored as an empty text under an existing key, and an empty text reads as
    // the default. With a default of {99}, an empty list therefore comes back as {99}.
    ints.Set({});
    EXPECT_EQ(PlayerPrefs::GetString("ints", "missing"), "");
    EXPECT_EQ(lm::PrefsList<int>("ints", toInt, ',', {99}).Value(), std::vector<int>{99});

    // Empty pieces are dropped before the converter sees them; std::stoi would throw on one.
    PlayerPrefs::SetString("ints", "1,,2,");
    EXPECT_EQ(lm::PrefsList<int>("ints", toInt, ',', {99}).Value(), (std::vector<int>{1, 2}));
    EXPECT_EQ(lm::PrefsList<int>("absent", toInt, ',', {99}).Value(), std::vector<int>{99});

    auto text = [](const std::string& s) { return s; };
    lm::PrefsList<std::string> words("words", text, ',');
    // A separator inside an item is not escaped, so two items are written as "a,b,c" and read back
    // as three. The separator has to be a character that the items do not contain.
    words.Set({"a,b", "c"});
    EXPECT_EQ(lm::PrefsList<std::string>("words", text, ',').Value(), (std::vector<std::string>{"a", "b", "c"}));

    // ForceSave writes the cached value back.
    PlayerPrefs::SetString("semi", "4;5");
    lm::PrefsList<int> semi("semi", toInt, ';');
    // This read fills the cache, which ForceSave then writes although the key has been deleted in
    // between.
    EXPECT_EQ(semi.Value(), (std::vector<int>{4, 5}));
    PlayerPrefs::DeleteKey("semi");
    semi.ForceSave();
    EXPECT_EQ(PlayerPrefs::GetString("semi"), "4;5");
}
