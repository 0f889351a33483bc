// Stored values with a lagging visible copy: lazy load, saves on every Set,
// the visible copy's lag and its change events, and each kind's encoding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "runtime/prefs/ComplexPrefsBool.h"
#include "runtime/prefs/ComplexPrefsEnum.h"
#include "runtime/prefs/ComplexPrefsFloat.h"
#include "runtime/prefs/ComplexPrefsInt.h"
#include "runtime/prefs/ComplexPrefsString.h"
#include "support/TestEnv.h"

using engine::PlayerPrefs;

namespace {
// The numbers have gaps on purpose: 5 is not the position of Fast, and 3 lies in range but belongs
// to no member.
enum class Mode { Off = 0, Slow = 1, Fast = 5 };
// With members 0 and 1 and no fixed underlying type, the values reach only from 0 to 1, and
// converting a stored 2 would be undefined. Fixed can hold any short.
enum Unfixed { UnfixedA, UnfixedB };
enum Fixed : short { FixedA, FixedB };

// Whether the stored-enumeration kind takes the type at all.
template <typename T>
concept Storable = requires { typename lm::ComplexPrefsEnum<T>; };
// The concept only asks whether the template can be named with T, so the refusal has to come from
// a constraint on the template. An assertion inside its body would not be noticed here.
static_assert(Storable<Mode> && Storable<Fixed>);
static_assert(!Storable<Unfixed>, "a stored number could be no value of an enumeration without a fixed type");
static_assert(!Storable<int>);
}
LM_ENUM_NAMES(Mode, Off, Slow, Fast)

class ComplexPrefsTest : public ::testing::Test {
protected:
    // The store is shared and keys such as "ccc" come back in several tests, so a value left by
    // one would be loaded by the next.
    void SetUp() override { PlayerPrefs::DeleteAll(); }
};

TEST_F(ComplexPrefsTest, FreshValueReadsTheDefaultAndWritesNothing) {
    lm::ComplexPrefsInt coins("ccc", 250);
    EXPECT_TRUE(coins.IsNew());
    EXPECT_EQ(coins.GetValue(), 250);
    EXPECT_EQ(coins.GetVisibleValue(), 250);
    EXPECT_FALSE(PlayerPrefs::HasKey("ccc"));
    EXPECT_TRUE(coins.IsNew());
    // Setting the value it already has still writes. Being new depends on the stored key, not on a
    // difference from the default.
    coins.Set(250, false);
    EXPECT_FALSE(coins.IsNew());
    EXPECT_EQ(PlayerPrefs::GetInt("ccc"), 250);
}

TEST_F(ComplexPrefsTest, VisibleCopyLagsUntilUpdated) {
    PlayerPrefs::SetInt("ccc", 3);
    lm::ComplexPrefsInt coins("ccc", 0);
    std::vector<int> seen;
    auto c = coins.OnVisibleChanged.Connect([&](int v) { seen.push_back(v); });

    EXPECT_EQ(coins.GetValue(), 3);  // loading raises nothing
    // With false as second argument only the real value and the store move to 5; the visible copy
    // keeps the loaded 3 and no event goes out.
    coins.Set(5, false);
    EXPECT_EQ(coins.GetValue(), 5);
    EXPECT_EQ(coins.GetVisibleValue(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("ccc"), 5);
    EXPECT_EQ(coins.ToString(), "3");  // the visible number
    EXPECT_TRUE(seen.empty());

    // Copies the real value into the visible one and raises the event once.
    coins.UpdateVisible();
    EXPECT_EQ(seen, (std::vector<int>{5}));
    EXPECT_EQ(coins.GetVisibleValue(), 5);

    // Raised once even when the visible value does not change.
    coins.Set(5, true);
    EXPECT_EQ(seen, (std::vector<int>{5, 5}));

    // The visible copy alone: the real value and the store stay.
    coins.SetVisible(42);
    EXPECT_EQ(seen, (std::vector<int>{5, 5, 42}));
    EXPECT_EQ(coins.GetValue(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("ccc"), 5);
    EXPECT_EQ(coins.ToString(), "42");
}

TEST_F(ComplexPrefsTest, SetBeforeTheFirstReadReplacesTheLoad) {
    PlayerPrefs::SetInt("lcc", 9);
    lm::ComplexPrefsInt lives("lcc", 4);
    // A Set counts as the load, so neither the stored 9 nor the default 4 ever reaches the value.
    // The visible copy is filled by a load or an update, and neither has happened yet.
    lives.Set(2, false);
    EXPECT_EQ(lives.GetValue(), 2);
    EXPECT_EQ(lives.GetVisibleValue(), 0);  // never loaded: the type's zero until updated
    lives.UpdateVisible();
    EXPECT_EQ(lives.GetVisibleValue(), 2);
    // Later writes by other code are not seen.
    PlayerPrefs::SetInt("lcc", 77);
    EXPECT_EQ(lives.GetValue(), 2);
}

// A kind that settles its real value in its constructor, as the scrambled
// values do with their default.
class SettledInt : public lm::ComplexPrefsInt {
public:
    SettledInt(std::string key, std::int32_t defaultValue) : ComplexPrefsInt(std::move(key), defaultValue) {
        // Sets the real value but does not mark it as loaded, so a later read may still replace it
        // from the store.
        SetRealValue(defaultValue);
    }
};

TEST_F(ComplexPrefsTest, ASubclassSetsTheRealValueWithoutSavingOrRaising) {
    SettledInt fresh("fresh", 12);
    std::vector<int> seen;
    auto c = fresh.OnVisibleChanged.Connect([&](int v) { seen.push_back(v); });
    EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));
    fresh.UpdateVisible();  // no load: the settled value itself
    EXPECT_EQ(seen, std::vector<int>{12});
    // Save writes the real value as it stands; no Set or read has to come first.
    fresh.Save();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 12);

    // A stored value still wins at the first read.
    PlayerPrefs::SetInt("stored", 40);
    // The constructor settles 7, but the first GetValue still looks into the store and finds 40.
    SettledInt stored("stored", 7);
    EXPECT_EQ(stored.GetValue(), 40);
}

TEST_F(ComplexPrefsTest, IntArithmetic) {
    lm::ComplexPrefsInt v("cpl", 3);
    std::vector<int> seen;
    auto c = v.OnVisibleChanged.Connect([&](int x) { seen.push_back(x); });
    // 3 * 1.5 is 4.5 and becomes 4; below, -3 * 1.5 is -4.5 and becomes -4. The fraction is cut
    // toward zero, where rounding down would give -5.
    v.Multiply(1.5f, false);
    EXPECT_EQ(v.GetValue(), 4);
    v.Set(-3, false);
    v.Multiply(1.5f, false);
    EXPECT_EQ(v.GetValue(), -4);
    EXPECT_TRUE(seen.empty());
    v.Add(10, true);
    EXPECT_EQ(seen, (std::vector<int>{6}));
    // A whole factor: 6 * 3 is 18. The visible copy stays at 6, so the increment below takes it
    // from 6 straight to 19, and the event reports 19 alone.
    v.Multiply(3, false);
    EXPECT_EQ(v.GetValue(), 18);
    lm::ComplexPrefsInt& same = ++v;  // the increment always moves the visible value
    EXPECT_EQ(&same, &v);
    EXPECT_EQ(seen, (std::vector<int>{6, 19}));
    // The implicit conversion is read while the real and the visible value are both 19, so this
    // check does not tell which of them it returns.
    const std::int32_t asInt = v;
    EXPECT_EQ(asInt, 19);
    EXPECT_EQ(PlayerPrefs::GetInt("cpl"), 19);
}

// Beyond the 32-bit range every result stops at the nearest end: a full coin
// balance never turns negative.
TEST_F(ComplexPrefsTest, IntResultsStopAtBothEndsOfTheRange) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        std::int32_t start;
        std::function<void(lm::ComplexPrefsInt&)> op;
        std::int32_t expected;
    };
    // The integer products need a wider type on the way: 2^20 * 2^12 is 2^32, which cut to 32 bits
    // would be 0 and look valid. The bottom negated is 2^31, one more than the top. Not a number
    // has no nearest end and gives 0.
    const std::vector<Case> cases{
        {"add past the top", kMax, [](lm::ComplexPrefsInt& v) { v.Add(1, false); }, kMax},
        {"add far past the top", kMax - 10, [](lm::ComplexPrefsInt& v) { v.Add(kMax, false); }, kMax},
        {"add past the bottom", kMin, [](lm::ComplexPrefsInt& v) { v.Add(-1, false); }, kMin},
        {"add up to the top", kMax - 1, [](lm::ComplexPrefsInt& v) { v.Add(1, false); }, kMax},
        {"increment at the top", kMax, [](lm::ComplexPrefsInt& v) { ++v; }, kMax},
        {"integer product above", 1 << 20, [](lm::ComplexPrefsInt& v) { v.Multiply(1 << 12, false); }, kMax},
        {"integer product below", 1 << 20, [](lm::ComplexPrefsInt& v) { v.Multiply(-(1 << 12), false); }, kMin},
        {"the bottom negated", kMin, [](lm::ComplexPrefsInt& v) { v.Multiply(-1, false); }, kMax},
        {"float product above", 2'000'000'000, [](lm::ComplexPrefsInt& v) { v.Multiply(2.0f, false); }, kMax},
        {"float product below", 2'000'000'000, [](lm::ComplexPrefsInt& v) { v.Multiply(-1e30f, false); }, kMin},
        {"not a number", 5, [](lm::ComplexPrefsInt& v) { v.Multiply(std::nanf(""), false); }, 0},
    };
    for (const auto& c : cases) {
        // The start value goes in through the store and the operation runs before any read, so the
        // operation itself has to load first. Working on the default 0 would turn "add past the
        // top" into 1.
        PlayerPrefs::SetInt("ccc", c.start);
        lm::ComplexPrefsInt coins("ccc", 0);
        c.op(coins);
        EXPECT_EQ(coins.GetValue(), c.expected) << c.name;
        // The limited result is what gets saved, not only what is returned, even though most cases
        // leave the visible copy alone.
        EXPECT_EQ(PlayerPrefs::GetInt("ccc"), c.expected) << c.name;
    }
}

TEST_F(ComplexPrefsTest, KindsAndTheirEncodings) {
    lm::ComplexPrefsBool flag("flag", true);
    EXPECT_TRUE(flag.GetValue());
    flag.Set(false, true);
    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 0);
    PlayerPrefs::SetInt("flag2", 2);  // only 1 is true
    lm::ComplexPrefsBool flag2("flag2", true);
    // The default true plays no part once the key exists; it serves only a missing key.
    EXPECT_FALSE(flag2.GetValue());
    EXPECT_EQ(flag2.ToString(), "False");

    lm::ComplexPrefsString name("name", "guest");
    EXPECT_EQ(name.GetValue(), "guest");
    std::vector<std::string> names;
    auto c = name.OnVisibleChanged.Connect([&](std::string s) { names.push_back(s); });
    name.Set("Ann", true);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann");
    EXPECT_EQ(names, (std::vector<std::string>{"Ann"}));

    lm::ComplexPrefsFloat volume("volume", 0.5f);
    EXPECT_FLOAT_EQ(volume.GetValue(), 0.5f);
    // 0.25 is exact in binary, so its text has no rounding digits.
    volume.Set(0.25f, true);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(volume.ToString(), "0.25");

    lm::ComplexPrefsEnum<Mode> mode("mode", Mode::Slow);
    EXPECT_EQ(mode.GetValue(), Mode::Slow);
    EXPECT_EQ(mode.ToString(), "Slow");
    mode.Set(Mode::Fast, true);
    // The member's own number is stored, not its position in the list, so changing the number of a
    // member changes what saved data means.
    EXPECT_EQ(PlayerPrefs::GetInt("mode"), 5);
    EXPECT_EQ(lm::ComplexPrefsEnum<Mode>::ConvertToInt(Mode::Fast), 5);
    PlayerPrefs::SetInt("mode2", 3);  // a number no member has
    lm::ComplexPrefsEnum<Mode> odd("mode2", Mode::Off);
    // The unknown number is kept, not replaced by the default Off, and its text falls back to the
    // digits because no name matches.
    EXPECT_EQ(static_cast<int>(odd.GetValue()), 3);
    EXPECT_EQ(odd.ToString(), "3");
}
