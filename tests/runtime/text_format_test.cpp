// Composite formatting in the C locale: placeholders, standard and custom
// number formats, rounding half away from zero, dates, and texts left as
// they are when a placeholder cannot be filled.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/NamedEnum.h"
#include "runtime/extensions/TextFormat.h"

namespace {
// The values differ from the positions, so a wrong use of the position would show: Apple is 3, not
// 0, and formats as 03 under D2.
enum class Fruit { Apple = 3, Pear = 7 };
// Gets no table of names, so {0} falls back to the number and Plain::A prints 5.
enum class Plain { A = 5 };
}  // namespace
// Without this line Fruit::Pear would have no text of its own to print, just like Plain::A.
LM_ENUM_NAMES(Fruit, Apple, Pear)

using lm::FormatText;

TEST(TextFormat, PlaceholdersTakeTheirArgumentsInAnyOrder) {
    EXPECT_EQ(FormatText("Level {0}", 12), "Level 12");
    EXPECT_EQ(FormatText("{1} of {0}, {1} again", "ten", 3), "3 of ten, 3 again");
    // A bool prints with a capital letter, and placeholders that touch each other need nothing
    // between them.
    EXPECT_EQ(FormatText("{0}{1}{2}", true, 'x', std::string("y")), "Truexy");
    // Doubled braces stand for single ones and take no argument, so only the last {0} is filled.
    EXPECT_EQ(FormatText("{{0}} is {0}", 1), "{0} is 1");
    EXPECT_EQ(FormatText("no placeholders"), "no placeholders");
    // The width counts the whole field: 42 in a width of 5 gets three spaces, before it when the
    // width is positive and after it when negative.
    EXPECT_EQ(FormatText("[{0,5}|{0,-5}]", 42), "[   42|42   ]");
    EXPECT_EQ(FormatText("{0} {1}", Fruit::Pear, Plain::A), "Pear 5");
    // A number format works on the value of the enum even when it has names.
    EXPECT_EQ(FormatText("{0:D2}", Fruit::Apple), "03");
}

TEST(TextFormat, TextThatCannotBeFilledStaysAsItIs) {
    // Filling is all or nothing: "{0} and {2}" keeps its {0} although argument 0 exists, because
    // {2} has none. A lone closing brace leaves the text alone as well.
    for (const char* f :
         {"{1} coins", "{0} and {2}", "{ 0", "{x}", "{0", "a } b", "{0:D2}x{5}", "{0,}", "{}", "{-1}"}) {
        EXPECT_EQ(FormatText(f, 7), f) << f;
    }
    // A format that does not suit its argument.
    EXPECT_EQ(FormatText("{0:D2}", 1.5), "{0:D2}");
    EXPECT_EQ(FormatText("{0:X}", 10), "{0:X}");
    EXPECT_EQ(FormatText("when {0:yyyy}", lm::DateTime(2025, 1, 2)), "when {0:yyyy}");
    // No arguments at all.
    EXPECT_EQ(FormatText("{0}"), "{0}");
}

// D pads the digits and does not count the sign, so -7 under D3 is -007. A comma after the last
// digit place divides by 1000 (12345 gives 12), a percent sign multiplies by 100, and # drops a
// zero altogether. Digits beyond the places go to the first one: 12345 under 0-00 is 123-45.
TEST(TextFormat, IntegerAndFixedForms) {
    struct Case {
        const char* format;
        std::int64_t value;
        const char* expected;
    } cases[] = {
        {"{0:D2}", 5, "05"},         {"{0:D2}", 123, "123"},     {"{0:D3}", -7, "-007"},
        {"{0:D}", 0, "0"},           {"{0:00}", 5, "05"},        {"{0:00}", 0, "00"},
        {"{0:#,0}", 1234567, "1,234,567"},
        {"{0:#,0}", -5000, "-5,000"}, {"{0:#,0}", 0, "0"},       {"{0:#}", 0, ""},
        {"{0:N0}", 1234567, "1,234,567"}, {"{0:F1}", 3, "3.0"},
        {"{0:0,}", 12345, "12"},      {"{0:0%}", 3, "300%"},      {"{0:'#'0}", 4, "#4"},
        {"{0:0-00}", 12345, "123-45"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.value), c.expected) << c.format << " " << c.value;
    EXPECT_EQ(FormatText("{0:00}:{1:00}", 9, 5), "09:05");
    // The lowest value has no positive counterpart in 64 bits, so getting the digits by plain
    // negation would overflow.
    EXPECT_EQ(FormatText("{0:D2}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    // This value does not fit a signed 64-bit integer and would come out as -1 if it passed
    // through one.
    EXPECT_EQ(FormatText("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

// The doubles nearest to 1.15 and 1.005 lie slightly below them, so rounding the binary value
// would give 1.1 and 1.00. The expected 1.2 and 1.01 need rounding on the decimal digits. The
// halves 0.5 and 2.5 tell this rule from rounding to even, which gives 0 and 2. A negative value
// that rounds to zero loses its sign.
TEST(TextFormat, FractionsRoundHalfAwayFromZero) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"{0:0.#}", 1.25, "1.3"},   {"{0:0.#}", -1.25, "-1.3"}, {"{0:0.#}", 1.15, "1.2"},
        {"{0:0.#}", 1.0, "1"},      {"{0:0.#}", 0.04, "0"},     {"{0:0.#}", -0.04, "0"},
        {"{0:0.#}", 999.999, "1000"}, {"{0:0.##}", 2.5, "2.5"}, {"{0:0.00}", 2.5, "2.50"},
        {"{0:0.#0}", 2.5, "2.50"},  {"{0:#.##}", 0.5, ".5"},    {"{0:0}", 0.5, "1"},
        {"{0:0}", 2.5, "3"},        {"{0:0}", -2.5, "-3"},      {"{0:F2}", 1.005, "1.01"},
        {"{0:F0}", 0.5, "1"},       {"{0:N2}", 1234.567, "1,234.57"}, {"{0:0.#k}", 12.345, "12.3k"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.value), c.expected) << c.format << " " << c.value;
    // Floats count their own seven digits.
    EXPECT_EQ(FormatText("{0:0.##}", 0.125f), "0.13");
}

TEST(TextFormat, OwnTextsOfNumbersAndDates) {
    EXPECT_EQ(FormatText("{0}", 0.1), "0.1");
    EXPECT_EQ(FormatText("{0}", 0.1f), "0.1");
    EXPECT_EQ(FormatText("{0}", 2.5), "2.5");
    EXPECT_EQ(FormatText("{0}", -3.0), "-3");
    EXPECT_EQ(FormatText("{0}", 1e20), "1E+20");
    EXPECT_EQ(FormatText("{0}", std::numeric_limits<double>::infinity()), "Infinity");
    // A value that is not a number ignores the digit places of the format.
    EXPECT_EQ(FormatText("{0:0.#}", std::numeric_limits<double>::quiet_NaN()), "NaN");
    const lm::DateTime d(2025, 3, 7, 9, 5, 2);
    EXPECT_EQ(FormatText("{0}", d), "03/07/2025 09:05:02");
    EXPECT_EQ(FormatText("{0:G}", d), "03/07/2025 09:05:02");
    EXPECT_EQ(lm::ToText(d), "03/07/2025 09:05:02");
    EXPECT_EQ(lm::FormatTexts("{0} + {1}", {"a", "b"}), "a + b");
    EXPECT_EQ(lm::FormatTexts("{0} + {1}", {"a"}), "{0} + {1}");
}
