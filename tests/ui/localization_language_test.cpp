// Language values: the two enumerations with their numbers, language codes
// in both directions, and key lookup before and after a table is stored.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/core/NamedEnum.h"
#include "ui/localization/LocalizationManager.h"

using lm::LocalizationManager;
using lm::SystemLanguage;
using lm::SystemLanguageKolbrin;

// Pins the numbers of the two language enumerations, the mapping between languages and two-letter
// codes, and the plain key lookup of LocalizationManager. The first three tests only compare
// values. The last one stores tables in the manager's static state and expects to find none at its
// start, so it relies on a manager that is still empty. Going from language to code loses detail,
// because several languages share a code, and codes without a language of their own come back as
// English.
TEST(LanguageValues, EnumerationNumbers) {
    EXPECT_EQ(static_cast<int>(SystemLanguage::Afrikaans), 0);
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Hungarian), 18);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 43);
    // Afrikaans is 0 and Unknown is 43, which makes 44 members without gaps.
    EXPECT_EQ(engine::EnumCount<SystemLanguage>(), 44u);
    // Names and numbers run together: member i is number i.
    const auto values = engine::EnumValues<SystemLanguage>();
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(static_cast<int>(values[i]), static_cast<int>(i));
    EXPECT_EQ(engine::EnumName(SystemLanguage::SerboCroatian), "SerboCroatian");

    EXPECT_EQ(static_cast<int>(SystemLanguageKolbrin::English), 10);
    EXPECT_EQ(SystemLanguageKolbrin::Hugarian, SystemLanguageKolbrin::Hungarian);
    EXPECT_EQ(static_cast<int>(SystemLanguageKolbrin::Malay), 100);
    // Two spellings share one number. Both can be parsed, but the value is written as "Hungarian",
    // so reading "Hugarian" and writing it again changes the spelling.
    EXPECT_EQ(engine::EnumName(SystemLanguageKolbrin::Hugarian), "Hungarian");
    EXPECT_EQ(engine::EnumParse<SystemLanguageKolbrin>("Hugarian"), SystemLanguageKolbrin::Hungarian);
    // The same members carry the same numbers in both.
    for (SystemLanguage l : engine::EnumValues<SystemLanguage>()) {
        // Matching goes by name, so a member missing from the framework's enumeration fails here
        // just as a shifted number does.
        const auto k = engine::EnumParse<SystemLanguageKolbrin>(engine::EnumName(l));
        ASSERT_TRUE(k.has_value()) << engine::EnumName(l);
        EXPECT_EQ(static_cast<int>(*k), static_cast<int>(l));
    }
}

TEST(LanguageValues, LanguageToCode) {
    // Lists the languages with a code other than "en". Ukrainian and Belarusian use the Russian
    // code, and the three Chinese members share "zh".
    const std::map<std::string, std::string> special = {
        {"Belarusian", "ru"}, {"Russian", "ru"},  {"Ukrainian", "ru"},         {"Chinese", "zh"},
        {"ChineseSimplified", "zh"}, {"ChineseTraditional", "zh"}, {"French", "fr"}, {"German", "de"},
        {"Italian", "it"},    {"Japanese", "ja"}, {"Korean", "ko"},            {"Portuguese", "pt"},
        {"Spanish", "es"},    {"Turkish", "tr"},
    };
    // A name outside the map is expected to give "en", which covers English itself as well as
    // languages such as Thai.
    auto expected = [&](std::string_view name) {
        auto it = special.find(std::string(name));
        return it == special.end() ? std::string("en") : it->second;
    };
    for (SystemLanguage l : engine::EnumValues<SystemLanguage>())
        EXPECT_EQ(LocalizationManager::GetLanguageKey(l), expected(engine::EnumName(l))) << engine::EnumName(l);
    for (SystemLanguageKolbrin l : engine::EnumValues<SystemLanguageKolbrin>()) {
        const std::string_view name = engine::EnumName(l);
        // Hindi and Malay have their own codes only in the framework's enumeration;
        // SystemLanguage::Hindi gives "en".
        const std::string want = name == "Hindi" ? "hi" : name == "Malay" ? "ms" : expected(name);
        EXPECT_EQ(LocalizationManager::GetLanguageKey(std::optional(l)), want) << name;
    }
    EXPECT_EQ(LocalizationManager::GetLanguageKey(SystemLanguage::Hindi), "en");
    EXPECT_EQ(LocalizationManager::GetLanguageKey(std::nullopt), "en");
    // 77 lies outside 0 to 43. A number with no member must end at the default code like any
    // unlisted language.
    EXPECT_EQ(LocalizationManager::GetLanguageKey(static_cast<SystemLanguage>(77)), "en");
}

TEST(LanguageValues, CodeToLanguage) {
    // One number serves both enumerations, since shared members carry equal values.
    const std::pair<const char*, int> shared[] = {{"ko", 23}, {"zh", 6},  {"es", 34}, {"it", 21}, {"tr", 37},
                                                  {"ru", 30}, {"fr", 14}, {"de", 15}, {"pt", 28}, {"ja", 22}};
    for (const auto& [code, number] : shared) {
        EXPECT_EQ(static_cast<int>(LocalizationManager::GetSystemLanguage(code)), number) << code;
        EXPECT_EQ(static_cast<int>(LocalizationManager::GetSystemLanguageKolbrin(code)), number) << code;
        // And back again.
        EXPECT_EQ(LocalizationManager::GetLanguageKey(LocalizationManager::GetSystemLanguage(code)), code);
    }
    EXPECT_EQ(LocalizationManager::GetSystemLanguageKolbrin("ms"), SystemLanguageKolbrin::Malay);
    EXPECT_EQ(LocalizationManager::GetSystemLanguageKolbrin("hi"), SystemLanguageKolbrin::Hindi);
    EXPECT_EQ(LocalizationManager::GetSystemLanguage("ms"), SystemLanguage::English);
    EXPECT_EQ(LocalizationManager::GetSystemLanguage("hi"), SystemLanguage::English);
    // Codes are matched exactly, so upper case or a trailing space already leads to English. "uk"
    // does too, although the language Ukrainian maps to "ru".
    for (const char* other : {"en", "", "RU", "ru ", "uk", "xx"}) {
        EXPECT_EQ(LocalizationManager::GetSystemLanguage(other), SystemLanguage::English) << other;
        EXPECT_EQ(LocalizationManager::GetSystemLanguageKolbrin(other), SystemLanguageKolbrin::English) << other;
    }
}

TEST(LanguageValues, LookupAnswersTheKeyUntilATableHasText) {
    // These checks need a manager that no earlier code has given a language or a table.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "en");
    EXPECT_EQ(LocalizationManager::DefaultLanguage(), "en");
    EXPECT_TRUE(LocalizationManager::Danvik().empty());
    EXPECT_EQ(LocalizationManager::TranslateKey("oops_title"), "oops_title");
    // The second argument asks for an empty string in place of the key when there is no
    // translation.
    EXPECT_EQ(LocalizationManager::TranslateKey("oops_title", true), "");
    EXPECT_EQ(LocalizationManager::TranslateKey(""), "");

    LocalizationManager::SetTable("ru", {{"oops_title", "Упс"}});  // not the current language
    LocalizationManager::SetTable("en", {{"oops_title", "Oops"}, {"empty", ""}, {"same", "same"}});
    EXPECT_EQ(LocalizationManager::TranslateKey("oops_title"), "Oops");
    EXPECT_EQ(LocalizationManager::TranslateKey("empty"), "empty");  // an empty text counts as none
    EXPECT_EQ(LocalizationManager::TranslateKey("empty", true), "");
    EXPECT_EQ(LocalizationManager::TranslateKey("same"), "same");
    EXPECT_EQ(LocalizationManager::TranslateKey("same", true), "");  // a text equal to its key is untranslated
    // A table is replaced whole.
    LocalizationManager::SetTable("en", {{"shop_title", "Shop"}});
    // The key was in the previous English table. It answers with itself again because the new
    // table is not merged into the old one, and the Russian table is not consulted.
    EXPECT_EQ(LocalizationManager::TranslateKey("oops_title"), "oops_title");
    // Counts tables, not keys: "en" and "ru".
    EXPECT_EQ(LocalizationManager::Danvik().size(), 2u);
}
