// Lookups with their fallbacks, texts built by rules (formats, prefix and
// postfix, upper case), notification texts, and the table reader.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "ui/localization/LocalizationExtensions.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/Rule.h"
#include "ui/localization/SystemLanguageExtensions.h"

using lm::LocalizationManager;
using lm::Rule;
using lm::SystemLanguage;

namespace {

// Russian current, English default, each table with its own gaps.
void UseRussianOverEnglish() {
    // Six of these keys meet a matching or missing entry in the Russian table below. "pair" and
    // "title" exist here only, so with Russian current the rules that use them get their text
    // through the fallback.
    LocalizationManager::SetTable("en", {{"both", "Both"},
                                         {"en_only", "English only"},
                                         {"ru_empty", "From English"},
                                         {"en_empty", ""},
                                         {"self_en", "self_en"},
                                         {"greeting", "Hello, {0}!"},
                                         {"pair", "{0} and {1}"},
                                         {"title", "istanbul title"}});
    LocalizationManager::SetTable("ru", {{"both", "Оба"},
                                         {"ru_only", "Только русский"},
                                         {"ru_empty", ""},
                                         {"en_empty", ""},
                                         {"self_ru", "self_ru"},
                                         {"greeting", "Привет, {0}!"}});
    // The code "ru" must be the name the Russian table was stored under, as lookups go by it. A
    // failed assert here leaves only this helper, and the calling test would still run on.
    LocalizationManager::SetLanguage(SystemLanguage::Russian);
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), "ru");
}

// A text is used if it is not empty and differs from its key. Otherwise the default table is
// asked, and after that the flag chooses between the key and an empty text. So "ru_empty" finds ""
// in Russian and ends at "From English", while "en_empty" finds "" twice and ends at "en_empty",
// or at "" with the flag.
TEST(TranslateKey, FallsBackFromTheCurrentToTheDefaultLanguageToTheKey) {
    UseRussianOverEnglish();
    struct Case {
        const char* key;
        bool emptyIfNotFound;
        const char* expected;
    };
    // The flag matters only once both tables have failed: "ru_only" is asked with it set and still
    // gives its Russian text.
    const Case cases[] = {
        {"", false, ""},
        {"", true, ""},
        {"both", false, "Оба"},
        {"ru_only", true, "Только русский"},
        {"en_only", false, "English only"},          // missing in the current table
        {"ru_empty", false, "From English"},         // empty in the current table
        {"en_empty", false, "en_empty"},             // empty in both: the key
        {"en_empty", true, ""},
        {"nowhere", false, "nowhere"},
        {"nowhere", true, ""},
        {"self_ru", false, "self_ru"},               // a text equal to its key counts as untranslated
        {"self_ru", true, ""},
        {"self_en", false, "self_en"},
        {"self_en", true, ""},
    };
    // One loop checks all the rows, so the streamed key and flag are what tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationManager::TranslateKey(c.key, c.emptyIfNotFound), c.expected)
            << c.key << " emptyIfNotFound=" << c.emptyIfNotFound;
}

TEST(TranslateKey, MissingTablesFallBackAsMissingKeys) {
    // Only a default table; the current language has none.
    LocalizationManager::SetTable("en", {{"shop_title", "Shop"}});
    // German is neither the current nor the default language here, so "Laden" must never be the
    // answer. A lookup that took the key from whatever table has it would fail on this.
    LocalizationManager::SetTable("de", {{"shop_title", "Laden"}});
    EXPECT_EQ(LocalizationManager::TranslateKey("shop_title"), "Shop");
    // The enum member stands for the key of the same name, so this and the string lookup above
    // must agree. "oops_title" below has no entry in the tables set here and comes back as the
    // member's own name.
    EXPECT_EQ(LocalizationManager::TranslateKey(lm::DanvikKey::shop_title), "Shop");
    EXPECT_EQ(lm::LocalizationExtensions::Translate(lm::DanvikKey::shop_title), "Shop");
    EXPECT_EQ(lm::LocalizationExtensions::Translate(lm::DanvikKey::oops_title), "oops_title");
    EXPECT_EQ(lm::LocalizationExtensions::Translate(lm::DanvikKey::oops_title, true), "");
}

// The order is again current language, then default language, but the last resort is the caller's
// text instead of the key. Only a missing entry moves the lookup on: "b" is not in the Russian
// table and gives "B", while "empty" is there and stops the search with "".
TEST(TranslateKey, CallersTablesAnswerTheirTextOrTheGivenDefault) {
    UseRussianOverEnglish();
    const LocalizationManager::Tables tables = {{"ru", {{"a", "А"}, {"empty", ""}}},
                                                {"en", {{"a", "A"}, {"b", "B"}}}};
    // The expected letter is the Cyrillic one. It looks like the Latin "A" of the English table
    // but has other bytes, so the comparison does tell which table answered.
    EXPECT_EQ(LocalizationManager::TranslateKey(tables, "a", "d"), "А");
    EXPECT_EQ(LocalizationManager::TranslateKey(tables, "b", "d"), "B");
    EXPECT_EQ(LocalizationManager::TranslateKey(tables, "empty", "d"), "");  // a found text, even empty
    EXPECT_EQ(LocalizationManager::TranslateKey(tables, "c", "d"), "d");
    EXPECT_EQ(LocalizationManager::TranslateKey({}, "a", "d"), "d");

    // The output starts filled and is "B" after the first call, so the failed call after it has an
    // old value to clear. A caller can't mistake an earlier text for the new answer.
    std::optional<std::string> out = "stale";
    EXPECT_TRUE(LocalizationManager::TryGetTranslateFromDict(tables, "en", "b", out));
    EXPECT_EQ(out, "B");
    // This lookup stays within the one language it is given: "empty" exists in the Russian table,
    // yet asking for English fails.
    EXPECT_FALSE(LocalizationManager::TryGetTranslateFromDict(tables, "en", "empty", out));
    EXPECT_EQ(out, std::nullopt);
    EXPECT_FALSE(LocalizationManager::TryGetTranslateFromDict(tables, "fr", "a", out));
}

// The translation is formatted first, then set between prefix and postfix, and upper case is
// applied to the whole. CreateP("greeting", "* ", " *", 7) goes from "Привет, {0}!" to "Привет,
// 7!" to "* Привет, 7! *", and "level " with "both" becomes "LEVEL ОБА", prefix included.
TEST(Rule, BuildsItsTextFromTheTranslation) {
    UseRussianOverEnglish();
    struct Case {
        Rule rule;
        const char* expected;
    };
    const Case cases[] = {
        {Rule{.key = "both"}, "Оба"},
        {Rule{.prefix = "<", .key = "both", .postfix = ">"}, "<Оба>"},
        {Rule{.key = "nowhere"}, "nowhere"},
        {Rule{.prefix = "<", .key = "nowhere", .postfix = ">", .EmptyIfNotTranslate = true}, "<>"},
        {Rule{.key = "self_ru", .EmptyIfNotTranslate = true}, ""},
        {Rule::Create("greeting", "Ann"), "Привет, Ann!"},
        {Rule::CreateP("greeting", "* ", " *", 7), "* Привет, 7! *"},
        {Rule::Create("pair", "one", 2), "one and 2"},
        // Too few arguments: the text stays as it is.
        {Rule::Create("pair", "one"), "{0} and {1}"},
        // With formats an untranslated key is never emptied.
        {Rule{.key = "nowhere", .formats = {"x"}, .EmptyIfNotTranslate = true}, "nowhere"},
        {Rule{.key = "", .formats = {"x"}}, ""},
        {Rule{.prefix = "a", .key = "", .postfix = "b"}, "ab"},
        {Rule{.prefix = "level ", .key = "both", .Upcase = true}, "LEVEL ОБА"},
        {Rule{.key = "title", .Upcase = true}, "ISTANBUL TITLE"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rule.GetText(), c.expected) << c.rule.key;
    // A value: a copy keeps its own formats.
    Rule a = Rule::Create("greeting", "A");
    Rule b = a;
    // The formats belong to each copy, so this write must not show in the text of the first rule.
    b.formats[0] = "B";
    EXPECT_EQ(a.GetText(), "Привет, A!");
    EXPECT_EQ(b.GetText(), "Привет, B!");
}

TEST(Rule, UpcaseMapsEachLetterTheSameInTurkishAndEnglish) {
    // Both tables hold the same text, so a difference between the two results could come only from
    // the language's own case rules.
    LocalizationManager::SetTable("en", {{"word", "istanbul ılık çay ğ ö ü ß ﬁ é 中 ǆ"}});
    LocalizationManager::SetTable("tr", {{"word", "istanbul ılık çay ğ ö ü ß ﬁ é 中 ǆ"}});
    // The simple mapping: dotless i to I, i to I (no dotted capital); no letter grows into two.
    const std::string expected = "ISTANBUL ILIK ÇAY Ğ Ö Ü ß ﬁ É 中 Ǆ";
    // One rule serves both languages: GetText looks the key up at each call, so the switch to
    // Turkish below applies to a rule built before it.
    const Rule rule{.key = "word", .Upcase = true};
    EXPECT_EQ(rule.GetText(), expected);
    LocalizationManager::SetLanguage(SystemLanguage::Turkish);
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), "tr");
    EXPECT_EQ(rule.GetText(), expected);
    // Bytes that are not UTF-8 pass through.
    EXPECT_EQ(Rule::ToUpper("a\xFF" "b\xC3"), "A\xFF" "B\xC3");
}

// The texts are looked up under the key plus "_title" and "_body". With a count above 1 a number
// from 1 to the count is put in between, so "n" with 3 may read "n_2_title" and "n_2_body" and
// reports "n_2" as its key.
TEST(Notifications, TitleAndBodyOfTheKeyOrOfARandomVariant) {
    LocalizationManager::SetTable("en", {{"n_title", "T"}, {"n_body", "B"},
                                         {"n_1_title", "T1"}, {"n_1_body", "B1"},
                                         {"n_2_title", "T2"}, {"n_2_body", "B2"},
                                         {"n_3_title", "T3"}, {"n_3_body", "B3"}});
    EXPECT_EQ(LocalizationManager::GetNotification("n"), (lm::NotificationLocalize{"T", "B", "n"}));
    // A count of 1 or 0 means no variants: the plain key is used, even though "n_1" has texts of
    // its own.
    EXPECT_EQ(LocalizationManager::GetNotification("n", 1), (lm::NotificationLocalize{"T", "B", "n"}));
    EXPECT_EQ(LocalizationManager::GetNotification("n", 0), (lm::NotificationLocalize{"T", "B", "n"}));
    EXPECT_EQ(LocalizationManager::GetNotification("missing"),
              (lm::NotificationLocalize{"missing_title", "missing_body", "missing"}));

    const std::map<std::string, lm::NotificationLocalize> variants = {
        {"n_1", {"T1", "B1", "n_1"}}, {"n_2", {"T2", "B2", "n_2"}}, {"n_3", {"T3", "B3", "n_3"}}};
    // The fixed seed makes the 3000 draws the same in each run, so the check of the counts can't
    // fail now and then by chance.
    engine::Random::Seed(5);
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) {
        const auto n = LocalizationManager::GetNotification("n", 3);
        auto variant = variants.find(n.Key);
        ASSERT_NE(variant, variants.end()) << n.Key;
        // The whole value is compared, so a title of one variant with the body of another fails
        // even if both texts exist.
        ASSERT_EQ(n, variant->second);
        ++seen[n.Key];
    }
    // This comes before the loop because a variant that was never drawn has no entry in the map,
    // and the loop would pass over it.
    ASSERT_EQ(seen.size(), 3u);
    // An even choice gives 3000 / 3 = 1000 draws each, with a standard deviation of about 26, so
    // 120 leaves wide room yet catches a choice that leans to one variant.
    for (const auto& [key, count] : seen) EXPECT_NEAR(count, 1000, 120) << key;
}

TEST(TableReader, AcceptsOnlyAnObjectOfTexts) {
    const auto table = LocalizationManager::ParseTable(R"({"a": "A", "b": "", "c": "{0} x", "é": "ü"})");
    ASSERT_TRUE(table);
    EXPECT_EQ(*table, (LocalizationManager::Table{{"a", "A"}, {"b", ""}, {"c", "{0} x"}, {"é", "ü"}}));
    // An object without entries is a valid table, which is not the same as the nullopt of a text
    // that could not be read.
    EXPECT_EQ(LocalizationManager::ParseTable("{}"), LocalizationManager::Table{});
    // One bad value rejects the whole table: with "b" null the good "a" is not kept either. The
    // list also holds a cut-off object and a text with a byte that is not valid UTF-8.
    for (const char* bad : {"", "   ", "[]", "\"text\"", "42", "null", R"({"a": 1})", R"({"a": "A", "b": null})",
                            R"({"a": ["x"]})", R"({"a": {"b": "c"}})", R"({"a": "A")", "{\"a\": \"\xFF\"}",
                            "not json"})
        EXPECT_EQ(LocalizationManager::ParseTable(bad), std::nullopt) << bad;
}

TEST(LanguageNames, AnalyticsNamesAreCodesForThreeLanguagesElseTheMemberName) {
    // Russian shows that these names are not the table codes: its table is "ru", but analytics get
    // "Russian".
    const std::pair<SystemLanguage, const char*> cases[] = {
        {SystemLanguage::English, "en"},   {SystemLanguage::French, "fr"},
        {SystemLanguage::Portuguese, "pt"}, {SystemLanguage::Russian, "Russian"},
        {SystemLanguage::ChineseSimplified, "ChineseSimplified"}, {SystemLanguage::Unknown, "Unknown"},
    };
    for (const auto& [language, name] : cases)
        EXPECT_EQ(lm::SystemLanguageExtensions::ToAnalyticString(language), name) << name;
}

}  // namespace
