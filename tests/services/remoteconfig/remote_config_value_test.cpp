/*
 * Checks how RemoteConfigValue chooses between its typed default and the text a remote service
 * holds for its key. Connect plugs in three getters that parse one remote text as integer, double
 * and string, so a test steers a value by that text alone. The first test runs a table of
 * defaults, validators and remote texts through Read, which picks the typed getter from the
 * value's own type flags. The later tests cover absent keys, values with no getters, type flags,
 * reads through the wrong type, IsDefault and the lack of caching.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeRemoteConfigService.h"
#include "services/remoteconfig/RemoteConfigValue.h"
#include "services/remoteconfig/RemoteValueValidators.h"

namespace {
using lm::IRemoteNativeWrapper;
using lm::RemoteConfigValue;
using lm::RemoteRead;
using V = lm::RemoteValueValidators;

// Plugs getters that read one remote text the way the device service does;
// nullopt means the key is absent on the service.
void Connect(RemoteConfigValue& value, std::optional<std::string> remote) {
    // The getters go in the order integer, double, string. They hold their own copies of the text,
    // because the value calls them long after Connect has returned.
    value.InitializeNative(
        [remote]() {
            // Absence is tested before parsing, since dereferencing an empty optional is
            // undefined. Absent and Unreadable must stay distinct: an absent key shows the default
            // to the validators, while a text such as "abc" for an integer makes the remote value
            // invalid.
            if (!remote) return RemoteRead<std::int64_t>::Absent();
            auto v = lmtest::ParseLong(*remote);
            return v ? RemoteRead<std::int64_t>::Of(*v) : RemoteRead<std::int64_t>::Unreadable();
        },
        [remote]() {
            // The text is parsed at double precision, so a number such as 1e39, which fits a
            // double but not a float, can be told apart from one that fits both.
            if (!remote) return RemoteRead<double>::Absent();
            auto v = lmtest::ParseDouble(*remote);
            return v ? RemoteRead<double>::Of(*v) : RemoteRead<double>::Unreadable();
        },
        [remote]() { return remote ? RemoteRead<std::string>::Of(*remote) : RemoteRead<std::string>::Absent(); });
}

// Adapts a check written against the native wrapper interface to the validator type, which takes
// the whole value. The parameter is a plain function pointer, so the lambdas passed in must
// capture nothing.
RemoteConfigValue::Validator Check(bool (*f)(const IRemoteNativeWrapper&)) {
    return [f](const RemoteConfigValue& v) { return f(v); };
}

// One table row. An empty remote means the key is absent, and a null validator means that no
// custom check is set.
struct Case {
    const char* what;
    // The type held here decides whether the row is read as an integer, a float or text.
    lm::RemoteDefault def;
    RemoteConfigValue::Validator validator;
    bool couldBeEmpty;
    std::optional<std::string> remote;
    std::string expected;  // the typed read, as text
};

// Reads through the getter that matches the value's type, because the other typed getters throw
// std::logic_error. Floats are printed with six decimals, so 0.25f becomes "0.250000", and the
// float rows build their expected text with std::to_string as well.
std::string Read(const RemoteConfigValue& v, bool isDefault) {
    if (v.IsInt()) return std::to_string(v.GetInt(isDefault));
    if (v.IsFloat()) return std::to_string(v.GetFloat(isDefault));
    return v.GetString(isDefault);
}

// Builds a fresh value for each row, connects the remote text and compares the typed read. An
// expected text equal to the row's default usually means that the remote text was refused.
TEST(RemoteConfigValue, ReadsTheRemoteValueOnlyWhenItPassesItsChecks) {
    // The bound's type goes with the default's type: integer rows compare with 0, float rows with
    // 0.0f.
    const auto atLeast0 = Check([](const IRemoteNativeWrapper& v) { return V::IsGreaterOrEqualThen(v, 0); });
    const auto atLeast0f = Check([](const IRemoteNativeWrapper& v) { return V::IsGreaterOrEqualThen(v, 0.0f); });
    // Strict comparison: the remote text "0" fails here and reads as the default 30, though it
    // passes atLeast0.
    const auto above0 = Check([](const IRemoteNativeWrapper& v) { return V::IsGreaterThen(v, 0); });
    const auto aboveHalf = Check([](const IRemoteNativeWrapper& v) { return V::IsGreaterThen(v, 0.5f); });
    // The range is half open: 1 is accepted and 5 is refused, so the largest integer that passes
    // is 4.
    const auto range1to5 = Check([](const IRemoteNativeWrapper& v) { return V::IsRange(v, 1, 5); });
    const auto rangeF = Check([](const IRemoteNativeWrapper& v) { return V::IsRange(v, 0.0f, 1.0f); });
    // Without a minimum count at least two parts are needed: "25" has no comma and is refused,
    // "1,2" passes.
    const auto commas = Check([](const IRemoteNativeWrapper& v) { return V::IsSplitedBy(v, ','); });
    // A minimum of one part accepts text with no separator at all, such as "a".
    const auto onePart = Check([](const IRemoteNativeWrapper& v) { return V::IsSplitedByWithMinCount(v, 1, ','); });
    // Both characters in the list separate parts: "1;2,3" splits into three and passes, while
    // "1;2" gives two and falls back to the default.
    const auto threeParts =
        Check([](const IRemoteNativeWrapper& v) { return V::IsSplitedByWithMinCount(v, 3, std::string_view(",;")); });
    const auto anySep = Check([](const IRemoteNativeWrapper& v) { return V::IsSplitedBy(v, std::string_view(",;")); });
    // The text must convert to a map of integers, not just parse as JSON. {"a":"text"} is
    // well-formed but its value is no integer, and the literal null is refused too.
    const auto jsonMap =
        Check([](const IRemoteNativeWrapper& v) { return V::IsValidJson<std::map<std::string, int>>(v); });
    // An exception from a validator must not leave the read: the remote 8 is dropped and the
    // default 7 is returned.
    const RemoteConfigValue::Validator throws = [](const RemoteConfigValue&) -> bool {
        throw std::runtime_error("bad validator");
    };
    const std::string schedule = "10,30,50,70,100";
    const std::string json = R"({"a":1})";

    // The integer limits are chosen to expose narrowing. 4294967297 is 2^32 + 1, which cut to 32
    // bits would be 1 and pass atLeast0, so the expected 60 shows that the range is checked on the
    // wide number. The row with -2147483649 has no validator, so the range check alone refuses it.
    // In the float rows, 1e39 lies above the float maximum of about 3.4e38.
    const std::vector<Case> cases = {
        {"split: no comma", schedule, commas, false, "25", schedule},
        {"split: one comma", schedule, commas, false, "1,2", "1,2"},
        {"split: empty text not allowed", schedule, commas, false, "", schedule},
        {"split: absent key", schedule, commas, false, std::nullopt, schedule},
        {"empty default: empty allowed", std::string(), onePart, false, "", ""},
        {"empty default: any text", std::string(), onePart, false, "a", "a"},
        {"may be empty by flag", std::string("x"), nullptr, true, "", ""},
        {"no validator text", std::string("x"), nullptr, false, "y", "y"},
        {"any of separators, enough", std::string("a,b;c"), threeParts, false, "1;2,3", "1;2,3"},
        {"any of separators, too few", std::string("a,b;c"), threeParts, false, "1;2", "a,b;c"},
        {"separator array, two parts", std::string("a,b"), anySep, false, "p;q", "p;q"},
        {"separator array, one part", std::string("a,b"), anySep, false, "pq", "a,b"},
        {"int: below 0", std::int32_t{60}, atLeast0, false, "-5", "60"},
        {"int: not a number", std::int32_t{60}, atLeast0, false, "abc", "60"},
        {"int: a fraction", std::int32_t{60}, atLeast0, false, "1.5", "60"},
        {"int: absent key", std::int32_t{60}, atLeast0, false, std::nullopt, "60"},
        {"int: valid", std::int32_t{60}, atLeast0, false, "90", "90"},
        {"int: zero allowed", std::int32_t{60}, atLeast0, false, "0", "0"},
        {"int: greater than 0 rejects 0", std::int32_t{30}, above0, false, "0", "30"},
        {"int: 32-bit maximum", std::int32_t{60}, atLeast0, false, "2147483647", "2147483647"},
        {"int: beyond 32 bits is invalid", std::int32_t{60}, atLeast0, false, "4294967297", "60"},
        {"int: below 32 bits is invalid", std::int32_t{60}, nullptr, false, "-2147483649", "60"},
        {"int: range lower bound", std::int32_t{3}, range1to5, false, "1", "1"},
        {"int: range inside", std::int32_t{3}, range1to5, false, "4", "4"},
        {"int: range upper bound excluded", std::int32_t{3}, range1to5, false, "5", "3"},
        {"int: range below", std::int32_t{3}, range1to5, false, "0", "3"},
        {"float: zero", 0.004f, atLeast0f, false, "0", std::to_string(0.0f)},
        {"float: negative", 0.004f, atLeast0f, false, "-0.1", std::to_string(0.004f)},
        {"float: not a number", 0.004f, atLeast0f, false, "x", std::to_string(0.004f)},
        {"float: beyond float range", 0.004f, atLeast0f, false, "1e39", std::to_string(0.004f)},
        {"float: greater-than", 1.0f, aboveHalf, false, "0.5", std::to_string(1.0f)},
        {"float: range", 0.5f, rangeF, false, "0.25", std::to_string(0.25f)},
        {"float: range upper bound", 0.5f, rangeF, false, "1", std::to_string(0.5f)},
        {"json: literal null", json, jsonMap, false, "null", json},
        {"json: not json", json, jsonMap, false, "{a:", json},
        {"json: wrong shape", json, jsonMap, false, R"({"a":"text"})", json},
        {"json: valid", json, jsonMap, false, R"({"b":2})", R"({"b":2})"},
        {"validator that throws", std::int32_t{7}, throws, false, "8", "7"},
    };
    for (const auto& c : cases) {
        RemoteConfigValue value(c.def, "key", c.validator, c.couldBeEmpty);
        Connect(value, c.remote);
        // The row's description is streamed into the failure message, since the rows share this
        // one line.
        EXPECT_EQ(Read(value, false), c.expected) << c.what;
        // Forcing the default always answers it.
        EXPECT_EQ(Read(value, true), Read(RemoteConfigValue(c.def, "key"), true)) << c.what;
    }
}

TEST(RemoteConfigValue, ValidatorsSeeTheDefaultForAnAbsentKey) {
    // A default that fails its own validator makes the absent key invalid too,
    // which still reads as the default.
    RemoteConfigValue value(std::int32_t{-1}, "k",
                            Check([](const IRemoteNativeWrapper& v) { return V::IsGreaterOrEqualThen(v, 0); }));
    Connect(value, std::nullopt);
    // With the key absent, the raw remote read already answers the default, and that is the number
    // the validator is given.
    EXPECT_EQ(value.GetRemoteLong(), -1);
    EXPECT_FALSE(value.IsRemoteValid());
    EXPECT_EQ(value.GetInt(false), -1);

    // The same absent key with no validator: the default "d" is not empty, so the remote side
    // counts as valid.
    RemoteConfigValue text(std::string("d"), "t");
    Connect(text, std::nullopt);
    EXPECT_EQ(text.GetRemoteString(), "d");
    EXPECT_TRUE(text.IsRemoteValid());
}

// Before InitializeNative the remote side is not valid, yet even the raw remote read answers the
// default instead of failing.
TEST(RemoteConfigValue, WithoutNativeGettersEveryReadIsTheDefault) {
    RemoteConfigValue value(std::int32_t{5}, "k");
    EXPECT_FALSE(value.IsSetNative());
    EXPECT_FALSE(value.IsRemoteValid());
    EXPECT_EQ(value.GetInt(false), 5);
    EXPECT_EQ(value.GetRemoteLong(), 5);
}

TEST(RemoteConfigValue, TypeFlagsFollowTheDefault) {
    RemoteConfigValue i(std::int32_t{1}, "i"), f(0.5f, "f"), s(std::string("s"), "s"), e(std::string(), "e"),
        none(lm::RemoteDefault{}, "n");
    EXPECT_TRUE(i.IsInt() && !i.IsFloat() && !i.IsString());
    EXPECT_TRUE(f.IsFloat() && !f.IsInt() && !f.IsString());
    EXPECT_TRUE(s.IsString() && !s.IsCouldBeEmpty());
    // An empty string default allows empty remote text by itself, without the constructor flag.
    EXPECT_TRUE(e.IsCouldBeEmpty());
    // The flag has no effect on an integer default.
    EXPECT_FALSE(RemoteConfigValue(std::int32_t{0}, "i", nullptr, true).IsCouldBeEmpty());
    EXPECT_FALSE(none.IsInt() || none.IsFloat() || none.IsString());
}

TEST(RemoteConfigValue, ReadingThroughAnotherTypeIsAnError) {
    RemoteConfigValue text(std::string("10"), "text_key");
    // The text would parse as an integer, so the throws below come from the default's type and not
    // from the content.
    Connect(text, "10");
    EXPECT_THROW(text.GetInt(false), std::logic_error);
    // Forcing the default does not bypass the type check.
    EXPECT_THROW(text.GetFloat(true), std::logic_error);
    RemoteConfigValue number(std::int32_t{1}, "int_key");
    EXPECT_THROW(number.GetString(false), std::logic_error);
    EXPECT_THROW(number.GetFloat(false), std::logic_error);
}

// IsDefault is stricter than reading the default: the remote "x" reads as 60 but is invalid, so it
// does not count as equal.
TEST(RemoteConfigValue, IsDefaultComparesTheValidRemoteValue) {
    struct D {
        lm::RemoteDefault def;
        std::optional<std::string> remote;
        bool expected;
    };
    // Floats compare with a tolerance: 0.0045 is 0.0005 away from 0.004 and counts as equal, 0.006
    // is 0.002 away and does not. Text is case-sensitive. An absent key counts as the default, and
    // a value with no type does not.
    const std::vector<D> cases = {
        {std::int32_t{60}, "60", true},   {std::int32_t{60}, "61", false}, {std::int32_t{60}, "x", false},
        {0.004f, "0.0045", true},         {0.004f, "0.006", false},        {std::string("a"), "a", true},
        {std::string("a"), "A", false},   {std::string("a"), std::nullopt, true},
        {lm::RemoteDefault{}, "1", false},
    };
    for (const auto& c : cases) {
        RemoteConfigValue value(c.def, "k");
        Connect(value, c.remote);
        EXPECT_EQ(value.IsDefault(), c.expected) << (c.remote ? *c.remote : "<absent>");
    }
}

TEST(RemoteConfigValue, EveryReadAsksTheGettersAgain) {
    std::string remote = "1";
    int calls = 0;
    RemoteConfigValue value(std::int32_t{0}, "k");
    // The getter captures by reference so that the test can change the text between reads. Both
    // locals are declared before the value and so outlive it.
    value.InitializeNative(
        [&] {
            ++calls;
            // The parse result is dereferenced unchecked, so the text must stay a valid integer.
            return RemoteRead<std::int64_t>::Of(*lmtest::ParseLong(remote));
        },
        [] { return RemoteRead<double>::Absent(); }, [] { return RemoteRead<std::string>::Absent(); });
    EXPECT_EQ(value.GetInt(false), 1);
    remote = "2";
    EXPECT_EQ(value.GetInt(false), 2);
    // Only a lower bound is checked, because one read may ask the getter more than once, for
    // instance to validate and then to return.
    EXPECT_GE(calls, 2);
}

}  // namespace
