// The key catalogue and the shipped English table: the same keys, every
// text present, and placeholders exactly where callers fill them.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/core/NamedEnum.h"
#include "runtime/extensions/TextFormat.h"
#include "support/TestEnv.h"
#include "ui/localization/DanvikKey.h"
#include "ui/localization/LocalizationManager.h"

using lm::DanvikKey;
using lm::LocalizationManager;

namespace {

// Holds the DanvikKey enum and the shipped English texts to each other, so that a key added,
// removed or renamed on one side alone fails. The enum's numbering and names are checked by
// themselves; the other tests load the table through ShippedEnglish and compare its keys, its
// placeholders and its number patterns with what the code expects. The file is read from the
// source tree anew for each of those tests.
LocalizationManager::Table ShippedEnglish() {
    const std::string text = lmtest::ReadFile(lmtest::SourceDir() + "/assets/Resources/Localizations/danvik_en.json");
    auto table = LocalizationManager::ParseTable(text);
    EXPECT_TRUE(table) << "danvik_en.json must be a JSON object of texts";
    // A failed parse is recorded but does not stop the caller, which gets an empty table instead
    // of an empty optional.
    return table.value_or(LocalizationManager::Table{});
}

TEST(DanvikKey, MembersAreNumberedInCatalogueOrder) {
    // The count is fixed on purpose: adding a key means changing it here and in the table test,
    // along with the enum and the English file.
    ASSERT_EQ(engine::EnumCount<DanvikKey>(), 488u);
    const auto values = engine::EnumValues<DanvikKey>();
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(static_cast<std::size_t>(values[i]), i);
    const std::pair<DanvikKey, const char*> samples[] = {
        {DanvikKey::gift_progress_title, "gift_progress_title"},
        {DanvikKey::language_10, "language_10"},
        {DanvikKey::end_game_title_positive_10, "end_game_title_positive_10"},
        {DanvikKey::leaderboard_league_8, "leaderboard_league_8"},
        {DanvikKey::day0_short, "day0_short"},
        {DanvikKey::Letter_Maze, "Letter_Maze"},
        {DanvikKey::privacy_wnd_btn_2, "privacy_wnd_btn_2"},
    };
    // Name and value must convert both ways, since the table is looked up by the enum's name.
    for (const auto& [key, name] : samples) {
        EXPECT_EQ(engine::EnumName(key), name);
        EXPECT_EQ(engine::EnumParse<DanvikKey>(name), key);
    }
    EXPECT_EQ(static_cast<int>(DanvikKey::gift_progress_title), 0);
    EXPECT_EQ(static_cast<int>(DanvikKey::privacy_wnd_btn_2), 487);
    // Ranges run in rising order: day1_short..day6_short, then day0_short.
    EXPECT_EQ(static_cast<int>(DanvikKey::day0_short), static_cast<int>(DanvikKey::day6_short) + 1);
    EXPECT_EQ(static_cast<int>(DanvikKey::month12), static_cast<int>(DanvikKey::month1) + 11);
}

TEST(DanvikTable, TheEnglishTableHoldsEveryKeyWithAText) {
    const auto table = ShippedEnglish();
    std::set<std::string> keys;
    for (DanvikKey k : engine::EnumValues<DanvikKey>()) {
        const std::string name(engine::EnumName(k));
        keys.insert(name);
        auto it = table.find(name);
        // Has to be an ASSERT, because the lines after it dereference the iterator.
        ASSERT_NE(it, table.end()) << name << " is missing";
        EXPECT_FALSE(it->second.empty()) << name;
        EXPECT_NE(it->second, name) << name << " is not translated";
        // size() counts bytes, so a character outside ASCII uses up more than one of the 120.
        EXPECT_LE(it->second.size(), 120u) << name << " is long for its place";
    }
    // The reverse direction: a text whose key has left the enum is reported by name.
    for (const auto& [key, text] : table) EXPECT_TRUE(keys.contains(key)) << key << " is no catalogue key";
    EXPECT_EQ(table.size(), 488u);
}

TEST(DanvikTable, PlaceholdersStandWhereCallersFillThem) {
    const auto table = ShippedEnglish();
    // Key -> the arguments its callers pass.
    const std::map<std::string, int> formatted = {
        {"bonus_gift_reward_subtitle", 2}, {"bonus_gift_reward_subtitle_2", 1}, {"bonus_gift_subtitle", 1},
        {"wnd_bonus_gift_btn_get_text_1", 1}, {"wnd_free_gems_text_2", 1}, {"not_enough_coins_btn_1", 1},
        {"not_enough_coins_btn_2", 1}, {"pet_eating_window_subtitle_2", 1}, {"game_wnd_pet_prompt_title_2", 1},
        {"end_level_description", 1},
    };
    // Matches {0} as well as a form with a format such as {0:N0}, and captures just the number.
    const std::regex placeholder(R"(\{(\d+)[^}]*\})");
    for (const auto& [key, text] : table) {
        // A set, so a text may repeat a placeholder or use them in any order. Two arguments
        // require exactly {0, 1}; a text using only {1} fails, and so does one with an extra {2}.
        std::set<int> used;
        for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
            used.insert(std::stoi((*it)[1]));
        auto want = formatted.find(key);
        // A key not listed above is used without arguments, so its text must contain no
        // placeholder.
        const int args = want == formatted.end() ? 0 : want->second;
        std::set<int> expected;
        for (int i = 0; i < args; ++i) expected.insert(i);
        EXPECT_EQ(used, expected) << key << ": " << text;
        // Catches braces the pattern does not match. Without placeholders there may be no brace at
        // all; with them, the first brace must be an opening one.
        EXPECT_EQ(text.find_first_of("{}"), used.empty() ? std::string::npos : text.find('{')) << key;
    }
    // Filled, they read as sentences without braces.
    EXPECT_EQ(lm::FormatText(table.at("bonus_gift_reward_subtitle"), 3, "00:59:59").find('{'), std::string::npos);
    EXPECT_EQ(lm::FormatText(table.at("wnd_free_gems_text_2"), 50), "Watch a short video and get 50 coins");
}

TEST(DanvikTable, CurrencyFormatsAreNumberPatterns) {
    const auto table = ShippedEnglish();
    struct Case {
        const char* key;
        long long count;
        const char* expected;
    };
    const Case cases[] = {
        {"currency_format_less", 1000, "1,000"},
        {"currency_format_less", 12345, "12,345"},
        {"currency_format_less", 999999, "999,999"},
        {"currency_format_more", 1000000, "1M"},
        {"currency_format_more", 2345678, "2.3M"},
        {"currency_format_more", 1250000000, "1,250M"},
    };
    for (const auto& c : cases) {
        // The pattern from the table does the scaling and rounding: 2345678 becomes 2.3M, and
        // 1000000 becomes 1M with no trailing ".0". Thousands are still grouped after scaling, so
        // 1250000000 gives 1,250M.
        const auto shown = lm::FormatArg(c.count).Formatted(table.at(c.key));
        ASSERT_TRUE(shown) << c.key;
        EXPECT_EQ(*shown, c.expected) << c.key << " " << c.count;
    }
}

}  // namespace
