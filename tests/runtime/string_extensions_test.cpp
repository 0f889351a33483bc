// Text helpers: colours, days, number cutting, dictionaries from text, URL
// escaping, short number forms, joins, and translation before any table.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "runtime/extensions/StringExtensions.h"
#include "ui/localization/LocalizationManager.h"

using lm::Color;
using lm::Color32;
using lm::DayOfWeek;
using lm::StringExtensions;

TEST(StringExtensions, ColoursFromHexTextWithOrWithoutHash) {
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(StringExtensions::ToColor("FF0000"), red);
    EXPECT_EQ(StringExtensions::ToColor("#FF0000"), red);
    // In the short form each digit is doubled, so f00 is read as ff0000.
    EXPECT_EQ(StringExtensions::ToColor("#f00"), red);
    // The last pair is the alpha: hex 80 is 128. Six digits leave it out and give an opaque
    // colour.
    EXPECT_EQ(StringExtensions::ToColor32("00ff0080"), (Color32{0, 255, 0, 128}));
    // The short form can carry an alpha digit as well: 8 becomes hex 88, which is 136.
    EXPECT_EQ(StringExtensions::ToColor32("#0F08"), (Color32{0, 255, 0, 136}));
    const Color half = StringExtensions::ToColor("336699CC");
    EXPECT_FLOAT_EQ(half.g, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(half.a, 0xCC / 255.0f);
    // Names, wrong lengths and non-hex digits give white.
    for (const char* bad : {"red", "#red", "", "#", "FF000", "FF00000", "#GG0000", "##FF0000", " FF0000"}) {
        EXPECT_EQ(StringExtensions::ToColor(bad), StringExtensions::WHITE_COLOR) << bad;
        EXPECT_EQ(StringExtensions::ToColor32(bad), (Color32{255, 255, 255, 255})) << bad;
    }
}

TEST(StringExtensions, DaysOfTheWeekByName) {
    // Blanks at the ends and the case of letters are ignored, but the name must be complete: "mon"
    // is refused below.
    EXPECT_EQ(StringExtensions::ParseDayOfWeek("  Monday \t"), DayOfWeek::Monday);
    EXPECT_EQ(StringExtensions::ParseDayOfWeek("SUNDAY"), DayOfWeek::Sunday);
    EXPECT_EQ(StringExtensions::ParseDayOfWeek("saturday"), DayOfWeek::Saturday);
    EXPECT_THROW(StringExtensions::ParseDayOfWeek("mon"), std::invalid_argument);
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it has to
    // quote the rejected text.
    try {
        StringExtensions::ParseDayOfWeek("someday");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'someday'"), std::string::npos);
    }
    EXPECT_EQ(StringExtensions::TryParseDayOfWeek("Friday"), DayOfWeek::Friday);
    // The Try form answers with an empty optional for the same text that makes ParseDayOfWeek
    // throw.
    EXPECT_EQ(StringExtensions::TryParseDayOfWeek("mon"), std::nullopt);
    EXPECT_EQ(StringExtensions::TryParseDayOfWeek(""), std::nullopt);
}

TEST(StringExtensions, CutFloatKeepsDigitsAndPoints) {
    // Other characters are removed wherever they stand and the rest is joined, so digits from
    // separate places end up in one number.
    EXPECT_EQ(StringExtensions::CutFloatString("x1y2.5z"), "12.5");
    EXPECT_FLOAT_EQ(StringExtensions::CutFloat("12.5 coins"), 12.5f);
    // The minus is removed like any other character, so the sign is lost.
    EXPECT_FLOAT_EQ(StringExtensions::CutFloat("-3"), 3.0f);
    // What remains must be a number as a whole; "1.2.3" gives 0 and not 1.2.
    EXPECT_FLOAT_EQ(StringExtensions::CutFloat("1.2.3"), 0.0f);
    EXPECT_FLOAT_EQ(StringExtensions::CutFloat("coins"), 0.0f);
    EXPECT_FLOAT_EQ(StringExtensions::CutFloat("."), 0.0f);
    EXPECT_FLOAT_EQ(StringExtensions::CutFloat(".5"), 0.5f);
}

TEST(StringExtensions, DictionariesFromText) {
    using IntMap = std::map<std::int32_t, std::int32_t>;
    // A bad pair is left out and the others are kept: the key x is not a number, and 4 has no
    // value.
    EXPECT_EQ(StringExtensions::ToIntDictionary("1-10,2-20,x-3,4"), (IntMap{{1, 10}, {2, 20}}));
    // Blanks and a plus sign are accepted. The minus separates key from value, so neither can be
    // negative, and the last two pairs are dropped.
    EXPECT_EQ(StringExtensions::ToIntDictionary(" 3 - +4 ,5--6,-7-8"), (IntMap{{3, 4}}));
    // The first pair has three parts, and the value of the second does not fit into 32 bits.
    EXPECT_EQ(StringExtensions::ToIntDictionary("1-2-3,4-99999999999"), IntMap{});
    EXPECT_EQ(StringExtensions::ToIntDictionary(""), IntMap{});
    // A key given twice spoils the whole text.
    EXPECT_EQ(StringExtensions::ToIntDictionary("1-10,2-20,1-30"), IntMap{});

    // Values may have an exponent, so 1.5e2 is 150, and may start with a point. "inf" is refused,
    // although the C library would read it as a float.
    const auto floats = StringExtensions::ToFloatDictionary("1-0.5, 2 - 1.5e2 ,3-+.25,4-abc,5-inf,6-1.5.0");
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_FLOAT_EQ(floats.at(1), 0.5f);
    EXPECT_FLOAT_EQ(floats.at(2), 150.0f);
    EXPECT_FLOAT_EQ(floats.at(3), 0.25f);
    EXPECT_TRUE(StringExtensions::ToFloatDictionary("1-2,1-3").empty());
}

TEST(StringExtensions, UrlEscapeLeavesOnlyUnreservedCharacters) {
    // A space becomes %20 and not a plus. A real plus is escaped, since form decoding would turn
    // it into a space.
    EXPECT_EQ(StringExtensions::UrlEscape("a b+c"), "a%20b%2Bc");
    EXPECT_EQ(StringExtensions::UrlEscape("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(StringExtensions::UrlEscape("mail?subject=Hi&body=x/y:z#1!*'()"),
              "mail%3Fsubject%3DHi%26body%3Dx%2Fy%3Az%231%21%2A%27%28%29");
    // Escaping works on bytes: the two UTF-8 bytes of the accented letter give two escapes. The
    // percent sign is escaped as well, so escaping a text twice changes it again.
    EXPECT_EQ(StringExtensions::UrlEscape("caf\xC3\xA9\n%"), "caf%C3%A9%0A%25");
    EXPECT_EQ(StringExtensions::UrlEscape(""), "");
}

TEST(StringExtensions, FormatNumberShortForms) {
    struct Case {
        std::int64_t n;
        const char* text;
    } cases[] = {
        {999, "999"},       {0, "0"},           {1'000, "1k"},       {1'250, "1.3k"},   {1'500, "1.5k"},
        {1'049, "1k"},      {12'345, "12.3k"},  {999'999, "1000k"},  {1'000'000, "1M"}, {2'345'678, "2.3M"},
        {1'250'000, "1.3M"}, {-5'000, "-5,000"}, {-1'234'567, "-1,234,567"}, {-1, "-1"},
        {9'000'000'000'000'000'000, "9000000000000M"},
    };
    // The unit is chosen before rounding, so 999,999 becomes 1000k and not 1M. One decimal is
    // kept, with halves rounded up (1.25 to 1.3), and a zero decimal is dropped. Negative numbers
    // are not shortened but written in full with commas, and M is the largest unit, however big
    // the number.
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::FormatNumber(c.n), c.text) << c.n;
}

TEST(StringExtensions, JoinsForLogs) {
    EXPECT_EQ(StringExtensions::ArrayToString({"a", "b", "c"}), "a,b,c;");
    EXPECT_EQ(StringExtensions::ArrayToString({"a"}), "a;");
    // The end mark is added only after at least one item, so an empty list gives an empty text and
    // not ";".
    EXPECT_EQ(StringExtensions::ArrayToString({}), "");
    EXPECT_EQ(StringExtensions::ArrayToString({"a", "b"}, " | ", "."), "a | b.");

    std::map<std::string, std::optional<int>> m{{"a", 1}, {"b", std::nullopt}};
    // Keys are written without quotes and an empty optional as null, so this is text for logs and
    // not strict JSON.
    EXPECT_EQ(StringExtensions::DictionaryToJsonString(m), "{ a: 1, b: null}");
    EXPECT_EQ(StringExtensions::DictionaryToJsonString(std::map<int, std::string>{}), "{ }");
    // A null pointer to a map is accepted and printed like an empty map.
    const std::map<int, std::string>* none = nullptr;
    EXPECT_EQ(StringExtensions::DictionaryToJsonString(none), "{ }");
    // A pointer is printed as the value it points to. The map has a single entry because an
    // unordered_map promises no order.
    std::unordered_map<int, std::shared_ptr<double>> ptrs{{7, std::make_shared<double>(0.5)}};
    EXPECT_EQ(StringExtensions::DictionaryToJsonString(ptrs), "{ 7: 0.5}");
    std::map<int, bool> flags{{1, true}, {2, false}, {3, true}};
    EXPECT_EQ(StringExtensions::DictionaryToJsonString(flags), "{ 1: True, 2: False, 3: True}");
}

TEST(StringExtensions, TranslateAnswersTheKeyUntilATableHoldsIt) {
    EXPECT_EQ(StringExtensions::Translate("shop_title"), "shop_title");
    // The second argument asks for an empty text instead of the key when there is no translation.
    EXPECT_EQ(StringExtensions::Translate("shop_title", true), "");
    EXPECT_EQ(StringExtensions::Translate(""), "");
    EXPECT_EQ(StringExtensions::Translate("", false), "");
    // The table is set last because the checks above need the key to be unknown. Once it is found,
    // the second argument no longer matters.
    lm::LocalizationManager::SetTable("en", {{"shop_title", "Shop"}});
    EXPECT_EQ(StringExtensions::Translate("shop_title", true), "Shop");
}
