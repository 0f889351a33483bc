// AppData's persisted settings: keys, defaults, encodings and flushing; the
// counters with their visible copy; the level reward and its coin range.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"

namespace {
using Client::AppData;
using Client::GiftPopUpType;
using lm::DateTime;
using lm::PlayerPrefsExtensions;

// One persisted setting: its key, how the store holds it, its default as
// the store text form, and a value to set.
struct Setting {
    const char* key;
    // Tells StoredText how to read the raw entry: a Date is stored as text, while Bool and Int are
    // both stored as integers.
    enum Kind { Bool, Int, Date } kind;
    std::function<std::string()> read;  // the getter's answer, in the store's form
    std::function<void()> write;        // sets the other value
    std::string defaultValue;
    std::string written;
};

std::string B(bool v) { return v ? "1" : "0"; }
// Uses the encoder of the prefs layer, so the result can be compared directly with the raw text in
// the store.
std::string D(const DateTime& d) { return PlayerPrefsExtensions::EncodeDate(d); }
const DateTime kDay(2023, 9, 14, 8, 30, 0, lm::DateTimeKind::Utc);

// Each row is run by KeysDefaultsAndFlushedWrites. For lang the default and the written value are
// both 10, because the getter answers only with offered languages; the row still shows that the
// key is absent before the write and stored after it. The long-tap row is the one switch that
// starts on, so it writes 0.
std::vector<Setting> Settings() {
    return {
        {"lexp", Setting::Int, [] { return std::to_string(AppData::LevelExpected()); },
         [] { AppData::SetLevelExpected(12); }, "0", "12"},
        {"rus", Setting::Bool, [] { return B(AppData::RateUsSubmitted()); }, [] { AppData::SetRateUsSubmitted(true); },
         "0", "1"},
        {"tc", Setting::Bool, [] { return B(AppData::TutorialCompleted()); },
         [] { AppData::SetTutorialCompleted(true); }, "0", "1"},
        {"lgs", Setting::Int, [] { return std::to_string(static_cast<int>(AppData::LastGiftPopUp())); },
         [] { AppData::SetLastGiftPopUp(GiftPopUpType::SpecialGift); }, "0", "1"},
        {"lang", Setting::Int, [] { return std::to_string(AppData::CurrentLanguage()); },
         [] { AppData::SetCurrentLanguagePrefsOnly(10); }, "10", "10"},
        {"innstdk", Setting::Date, [] { return D(AppData::InstallDate()); }, [] { AppData::SetInstallDate(kDay); },
         D(DateTime::MinValue()), D(kDay)},
        {"pet_tut_showed", Setting::Bool, [] { return B(AppData::PetTutorialShowed()); },
         [] { AppData::SetPetTutorialShowed(true); }, "0", "1"},
        {"boost_tut_showed", Setting::Bool, [] { return B(AppData::BoostersTutorialShowed()); },
         [] { AppData::SetBoostersTutorialShowed(true); }, "0", "1"},
        {"boost_2_tut_showed", Setting::Bool, [] { return B(AppData::FeaturesTutorialShowed()); },
         [] { AppData::SetFeaturesTutorialShowed(true); }, "0", "1"},
        {"last_no_reward_wnd", Setting::Date, [] { return D(AppData::LastWatchNoRewardsWnd()); },
         [] { AppData::SetLastWatchNoRewardsWnd(kDay); }, D(DateTime::MinValue()), D(kDay)},
        {"ppa", Setting::Bool, [] { return B(AppData::PrivacyPoliceAccepted()); },
         [] { AppData::SetPrivacyPoliceAccepted(true); }, "0", "1"},
        {"gdprc", Setting::Bool, [] { return B(AppData::GDPRCompleted()); }, [] { AppData::SetGDPRCompleted(true); },
         "0", "1"},
        {"local_longtap_enable", Setting::Bool, [] { return B(AppData::LongtapEnable()); },
         [] { AppData::SetLongtapEnable(false); }, "1", "0"},
    };
}

std::string StoredText(engine::PrefsStore& store, const Setting& s) {
    // The text for a missing key matches no expected value in the table, so a setter that stored
    // nothing fails with a readable message.
    if (!store.HasKey(s.key)) return "(none)";
    return s.kind == Setting::Date ? store.GetString(s.key) : std::to_string(store.GetInt(s.key, -99));
}

TEST(AppDataSettings, KeysDefaultsAndFlushedWrites) {
    lmtest::TempDir dir;
    // A new file, so that no key has been set when the defaults are checked.
    engine::PlayerPrefs::Open(dir / "prefs.db");
    for (const auto& s : Settings()) {
        // Checked before the getter runs, so the value read next is known to be the default and
        // not a stored one.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(s.key)) << s.key;
        EXPECT_EQ(s.read(), s.defaultValue) << s.key;
        s.write();
        EXPECT_EQ(s.read(), s.written) << s.key;
        // A second store on the same file sees only what has been written out, so this fails if a
        // setter leaves its value in memory.
        engine::PrefsStore disk(dir / "prefs.db");
        EXPECT_EQ(StoredText(disk, s), s.written) << s.key << " is on disk at once";
    }
}

TEST(AppDataSettings, StoredValuesAreRead) {
    // The values go straight into the store, past the setters, so the getters are tested against
    // the raw keys and encodings.
    engine::PlayerPrefs::SetInt("lexp", 7);
    engine::PlayerPrefs::SetInt("tc", 1);
    engine::PlayerPrefs::SetInt("rus", 2);  // only exactly 1 is true
    engine::PlayerPrefs::SetInt("lgs", 1);
    engine::PlayerPrefs::SetString("innstdk", D(kDay));
    EXPECT_EQ(AppData::LevelExpected(), 7);
    EXPECT_TRUE(AppData::TutorialCompleted());
    EXPECT_FALSE(AppData::RateUsSubmitted());
    EXPECT_EQ(AppData::LastGiftPopUp(), GiftPopUpType::SpecialGift);
    EXPECT_EQ(AppData::InstallDate(), kDay);
    // A stored text that is not a date reads as the default.
    engine::PlayerPrefs::SetString("last_no_reward_wnd", "yesterday");
    EXPECT_EQ(AppData::LastWatchNoRewardsWnd(), DateTime::MinValue());
    EXPECT_EQ(AppData::LivesEndRestore(), DateTime::MinValue());
}

TEST(AppDataSettings, OnlyOfferedLanguagesAreCurrent) {
    EXPECT_EQ(AppData::SupportLanguages(), std::vector<int>{AppData::EnglishLanguage});
    EXPECT_EQ(AppData::CurrentLanguage(), 10);
    AppData::SetCurrentLanguagePrefsOnly(14);
    // The setter does not filter: 14 stays in the store, and the getter replaces it because only
    // English is offered. A language offered later would therefore take effect without being set
    // again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lang"), 14) << "stored as given";
    EXPECT_EQ(AppData::CurrentLanguage(), 10) << "read as English";
}

TEST(AppDataSettings, ForcedCategoriesAndTheUnusedSoundSetting) {
    EXPECT_FALSE(AppData::IsForceShowNewCategory("animals"));
    AppData::SetForceShowNewCategory("animals");
    // The key is the prefix fcs_ followed by the category name, so each category has its own flag.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("fcs_animals"));
    EXPECT_TRUE(AppData::IsForceShowNewCategory("animals"));
    EXPECT_FALSE(AppData::IsForceShowNewCategory("plants"));

    lmtest::TempDir dir;
    engine::PlayerPrefs::Open(dir / "prefs.db");
    engine::PlayerPrefs::SetInt("settings_sound", 0);
    // This first read fixes the value in memory; the direct store write that follows no longer
    // reaches the getter.
    EXPECT_FALSE(AppData::Sound());
    engine::PlayerPrefs::SetInt("settings_sound", 1);
    EXPECT_FALSE(AppData::Sound()) << "read once";
    std::vector<bool> raised;
    auto c = AppData::OnSoundStateChanged.Connect([&](bool v) { raised.push_back(v); });
    // The setter has to update the value in memory as well as the store, since the getter does not
    // go back to the store. It also raises the event once with the new value.
    AppData::SetSound(true);
    EXPECT_TRUE(AppData::Sound());
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("settings_sound"), 1);
    engine::PrefsStore disk(dir / "prefs.db");
    EXPECT_FALSE(disk.HasKey("settings_sound")) << "the sound setter does not flush";
}

TEST(AppDataSettings, CompletedLevelsWithTheirVisibleCopy) {
    lmtest::TempDir dir;
    engine::PlayerPrefs::Open(dir / "prefs.db");
    EXPECT_EQ(AppData::ClassicGamesEnded(), 0);
    // The player's level is one more than the number of completed levels, so it starts at 1 and
    // becomes 5 after four.
    EXPECT_EQ(AppData::PlayerLevel(), 1);
    EXPECT_TRUE(AppData::ClassicGamesEndedValue().IsNew());
    std::vector<int> visible;
    // Connected before the change, so the list below shows that a plain set moves the visible copy
    // at once and reports it a single time.
    auto c = AppData::ClassicGamesEndedValue().OnVisibleChanged.Connect([&](int v) { visible.push_back(v); });
    AppData::SetClassicGamesEnded(4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("cpl"), 4);
    EXPECT_EQ(AppData::PlayerLevel(), 5);
    EXPECT_EQ(AppData::ClassicGamesEndedValue().GetVisibleValue(), 4);
    EXPECT_EQ(visible, std::vector<int>{4});
    engine::PrefsStore disk(dir / "prefs.db");
    // Unlike the settings in the table above, the count is in memory but not in the file, so code
    // that must not lose it has to flush the store itself.
    EXPECT_FALSE(disk.HasKey("cpl")) << "the count is not flushed by its setter";
}

TEST(AppDataSettings, CoinsStartAtTheRemoteCountAndLivesAtZero) {
    // The remote value must be there before AppData is constructed, because the coin counter takes
    // its default from it.
    lmtest::StartGameRemote({{"coins_count", "70"}});
    {
        AppData data;
        EXPECT_EQ(data.Coins.Key, "ccc");
        EXPECT_EQ(data.Lives.Key, "lcc");
        EXPECT_EQ(data.Coins.GetValue(), 70);
        EXPECT_EQ(data.Lives.GetValue(), 0);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("ccc")) << "nothing stored before the first Set";
        // The wallet's way: the store changes at once, the counter later.
        data.Coins.Set(100, false);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("ccc"), 100);
        EXPECT_EQ(data.Coins.GetVisibleValue(), 70);
        data.Coins.UpdateVisible();
        EXPECT_EQ(data.Coins.GetVisibleValue(), 100);
        EXPECT_EQ(data.Coins.ToString(), "100");
    }
    // The remote count is still 70, so reading 100 here shows that the default applies only while
    // nothing is stored.
    AppData again;
    EXPECT_EQ(again.Coins.GetValue(), 100) << "a stored balance wins over the default";
    EXPECT_FALSE(again.IsShowedLogoMainScreen);
    EXPECT_FALSE(AppData::IsHidedSplashScreen);
    EXPECT_FALSE(AppData::SkipReward);
    EXPECT_FALSE(AppData::SkipInter);
}

TEST(LevelReward, CoinRangeParsing) {
    using R = std::optional<std::pair<int, int>>;
    // The text must be exactly two integers with one comma between them. Blanks and tabs around a
    // number are skipped, but a blank inside one is refused. Swapped ends are put in order and
    // negative ends raised to 0, so 3,-5 gives 0 to 3 and -20,-10 gives 0 to 0. A missing part, a
    // hex number or one too large for an int gives no range.
    const std::vector<std::pair<const char*, R>> cases = {
        {"10,20", R{{10, 20}}},     {"20,10", R{{10, 20}}},    {" 10 , 20 ", R{{10, 20}}},
        {"\t5,\t7", R{{5, 7}}},     {"7,7", R{{7, 7}}},        {"-5,3", R{{0, 3}}},
        {"-20,-10", R{{0, 0}}},     {"3,-5", R{{0, 3}}},       {"0,0", R{{0, 0}}},
        {"25", std::nullopt},       {"10,20,30", std::nullopt}, {"10,x", std::nullopt},
        {",", std::nullopt},        {"10,", std::nullopt},     {"1 0,20", std::nullopt},
        {"99999999999,1", std::nullopt}, {"", std::nullopt},   {"0x10,20", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(AppData::ParseCoinRange(text), expected) << '"' << text << '"';
}

TEST(LevelReward, CoinsOnlyOnGiftStepsFromTheWholeRange) {
    auto service = lmtest::StartGameRemote();
    // A fixed seed makes the draws repeatable, so the check that every amount comes up cannot pass
    // in one run and fail in the next.
    engine::Random::Seed(7);
    // These levels are not gift steps, so they pay 0 whatever the range is.
    for (int n : {1, 2, 4, 6, 216, 234}) EXPECT_EQ(AppData::GetRewardForLevel(n), 0) << n;

    for (const char* range : {"10,20", "20,10"}) {
        service->active["coins_chest_new"] = range;
        std::set<int> seen;
        // 400 rounds over six gift levels make 2400 draws for 11 possible amounts, enough for each
        // one to appear.
        for (int i = 0; i < 400; ++i)
            for (int n : {3, 5, 10, 215, 235, 255}) seen.insert(AppData::GetRewardForLevel(n));
        // The set is sorted, so its first and last elements are the smallest and largest rewards.
        // Both ends of the range can be drawn: 10 to 20 makes 11 amounts.
        EXPECT_EQ(*seen.begin(), 10) << range;
        EXPECT_EQ(*seen.rbegin(), 20) << range;
        EXPECT_EQ(seen.size(), 11u) << range << ": every amount of the range comes up";
    }
    // A single number is refused by the key's validator and the default applies.
    service->active["coins_chest_new"] = "25";
    // Taken with the refused text still active, so the bounds below describe the key's default
    // range.
    const int fromDefault = AppData::GetRewardForLevel(3);
    EXPECT_GE(fromDefault, 10);
    EXPECT_LE(fromDefault, 20);
    // A range below 0 pays nothing; one that starts below 0 pays from 0.
    service->active["coins_chest_new"] = "-20,-10";
    // Both ends are raised to 0, which leaves 0 as the only amount to draw.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(AppData::GetRewardForLevel(3), 0);
    service->active["coins_chest_new"] = "-5,2";
    std::set<int> low;
    for (int i = 0; i < 200; ++i) low.insert(AppData::GetRewardForLevel(5));
    // The range -5,2 becomes 0 to 2 before the draw. Drawing first and clamping afterwards would
    // give the same three amounts but make 0 far more frequent, which this set would not show.
    EXPECT_EQ(low, (std::set<int>{0, 1, 2}));
    // Two parts that are not a range give the fixed reward.
    for (const char* bad : {"25,", "a,b", "10,20,"}) {
        service->active["coins_chest_new"] = bad;
        // The result is the exact fixed reward, unlike plain 25 above, which fell back to the
        // default range. The comma makes the difference: 25, is not refused early, but it then
        // yields no range.
        EXPECT_EQ(AppData::GetRewardForLevel(5), AppData::DefaultLevelReward) << bad;
    }
}

TEST(AppDataTexts, FormatsAndMonthNames) {
    // D2 pads to at least two digits and D1 does not pad, so three days and four hours read as 3d
    // 04h.
    EXPECT_EQ(AppData::GetMinutesFormat(), "{0:D2}m {1:D2}s");
    EXPECT_EQ(AppData::GetHoursFormat(), "{0:D2}h {1:D2}m");
    EXPECT_EQ(AppData::GetDaysFormat(), "{0:D1}d {1:D2}h");
    // Months count from 1, so the first and last month guard against a lookup that is off by one.
    EXPECT_EQ(AppData::GetMonthName(DateTime(2024, 1, 31)), "January");
    EXPECT_EQ(AppData::GetMonthName(DateTime(2024, 9, 1)), "September");
    EXPECT_EQ(AppData::GetMonthName(DateTime(2024, 12, 1)), "December");
}

}  // namespace
