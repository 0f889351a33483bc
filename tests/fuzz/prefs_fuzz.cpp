// Preference values a player may have edited, read back through every kind
// of prefs value, the game's settings, the brush, the bones and the puppy's
// hunger clock. The first byte chooses the store:
//   even: the in-memory store, filled with integer, float and text entries;
//   odd:  a preference database on disk whose rows were written by hand
//         (any kind number, any integer, real or text in any column), opened
//         as the program opens its store at start.
// Then records of <kind><key><value> follow, the key one of the game's.
//   - no read or arithmetic on a read value is undefined;
//   - flags read true only for the stored integer 1, numbers are the stored
//     one or the default, a brush and its colour are ones that exist, dates
//     lie in the calendar's range with their parts in range and the date
//     encoding reads back the same instant;
//   - what the store holds after the reads is saved and read back unchanged.

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <variant>

#include "engine/io/AppFolders.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/GameConstants.h"
#include "game/economy/BonesManager.h"
#include "game/economy/BrushesManager.h"
#include "game/economy/PetManager.h"
#include "runtime/prefs/ComplexPrefsBool.h"
#include "runtime/prefs/ComplexPrefsEnum.h"
#include "runtime/prefs/ComplexPrefsFloat.h"
#include "runtime/prefs/ComplexPrefsInt.h"
#include "runtime/prefs/ComplexPrefsString.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "runtime/prefs/PrefsBool.h"
#include "runtime/prefs/PrefsDateTime.h"
#include "runtime/prefs/PrefsInt.h"
#include "runtime/prefs/PrefsString.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using engine::PlayerPrefs;
using engine::PrefsStore;
using lm::DateTime;
namespace fs = std::filesystem;
using Keys = Client::AppData::Keys;
using GameKeys = Client::GameConstants::PlayerPrefsKeys;

// Keys the game reads through the kinds below and its settings.
const std::vector<std::string> kKeys = {
    Keys::ClassicGamesEnded, Keys::LevelExpected, Keys::RateUsSubmitted, Keys::TutorialCompleted,
    Keys::LastGiftPopUp,     Keys::CurrentLanguage, Keys::InstallDate,   Keys::LastWatchNoRewardsWnd,
    Keys::Coins,             Keys::LivesEndRestore, Keys::LongtapEnable, Keys::PrivacyPoliceAccepted,
    "start_session_date",    "local_first_fetch",   "session_id_key",   "remote_hint_cost",
    GameKeys::CurrentBrushKey, GameKeys::CurrentBrushColorIndexKey, GameKeys::BonesCount, GameKeys::NextHungryTime,
};

std::string DatabasePath() { return engine::AppFolders::PersistentDataPath() + "/fuzz-prefs.db"; }

void RemoveDatabase() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(DatabasePath() + suffix, ec);
}

// Rows as a hand edit may leave them, under the program's own table.
void WriteRows(lmfuzz::ByteStream& in) {
    RemoveDatabase();
    { PrefsStore create(DatabasePath()); }
    sqlite3* db = nullptr;
    if (sqlite3_open(DatabasePath().c_str(), &db) != SQLITE_OK) lmfuzz::Fail(__FILE__, __LINE__, "cannot open the database");
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)", -1,
                       &put, nullptr);
    while (!in.Empty()) {
        const std::string& key = kKeys[in.Byte() % kKeys.size()];
        const std::uint8_t columns = in.Byte();
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
        sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(put, 2, (columns & 0x80) ? in.I64() : columns % 4);
        if (columns & 0x01) sqlite3_bind_int64(put, 3, in.I64());
        if (columns & 0x02) sqlite3_bind_double(put, 4, in.F64());
        if (columns & 0x04) {
            const auto text = in.ShortText();
            sqlite3_bind_text(put, 5, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (columns & 0x08) sqlite3_bind_int64(put, 5, in.I64());  // a number where a text belongs
        sqlite3_step(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    PlayerPrefs::Open(DatabasePath());
}

void SetEntries(lmfuzz::ByteStream& in) {
    PlayerPrefs::UseInMemory();
    while (!in.Empty()) {
        const std::uint8_t kind = in.Byte();
        const std::string& key = kKeys[in.Byte() % kKeys.size()];
        switch (kind % 4) {
            case 0: PlayerPrefs::SetInt(key, in.I32()); break;
            case 1: PlayerPrefs::SetFloat(key, in.F32()); break;
            case 2: PlayerPrefs::SetString(key, std::string(in.ShortText())); break;
            default: PlayerPrefs::DeleteKey(key); break;
        }
    }
}

// The entry as the store holds it, if any.
std::optional<PrefsStore::Value> Entry(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    // Exactly one of the three readings gives a value other than both defaults.
    const std::int32_t i0 = PlayerPrefs::GetInt(key, 0), i1 = PlayerPrefs::GetInt(key, 1);
    if (i0 == i1) return PrefsStore::Value(i0);
    const float f0 = PlayerPrefs::GetFloat(key, 0.0f), f1 = PlayerPrefs::GetFloat(key, 1.0f);
    if (f0 == f1 || (std::isnan(f0) && std::isnan(f1))) return PrefsStore::Value(f0);
    return PrefsStore::Value(PlayerPrefs::GetString(key));
}

bool SameEntry(const std::optional<PrefsStore::Value>& a, const std::optional<PrefsStore::Value>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    if (a->index() != b->index()) return false;
    if (const auto* f = std::get_if<float>(&*a)) {
        const float g = std::get<float>(*b);
        return *f == g || (std::isnan(*f) && std::isnan(g));
    }
    return *a == *b;
}

void CheckFlag(const std::string& key, bool read, bool fallback, const std::optional<PrefsStore::Value>& before) {
    const auto* stored = before ? std::get_if<std::int32_t>(&*before) : nullptr;
    const bool expected = before ? (stored && *stored == 1) : fallback;
    FUZZ_CHECK(read == expected, key + ": a flag that is not what the store holds");
}

void CheckDate(const std::string& key, const DateTime& date) {
    FUZZ_CHECK(date.Ticks() >= 0 && date.Ticks() <= DateTime::MaxTicks, key + ": a date outside the calendar");
    FUZZ_CHECK(date.Month() >= 1 && date.Month() <= 12 && date.Day() >= 1 && date.Day() <= 31 && date.Year() >= 1 &&
                   date.Year() <= 9999,
               key + ": a date with parts out of range");
    FUZZ_CHECK(date.ToString().size() == 19, key + ": a date that does not print as one");
    (void)date.ToLocalTime();
    (void)date.ToUniversalTime();
    (void)date.AddDays(1);
    (void)date.AddDays(-1);
    (void)(DateTime::UtcNow() - date).TotalDays();
    if (date.Kind() != lm::DateTimeKind::Local) {
        const auto back = lm::PlayerPrefsExtensions::DecodeDate(lm::PlayerPrefsExtensions::EncodeDate(date));
        FUZZ_CHECK(back && back->Ticks() == date.Ticks() && back->Kind() == date.Kind(),
                   key + ": a date that does not read back as it is written");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    lmfuzz::ByteStream in(data, size);
    const bool onDisk = in.Byte() & 1;
    const std::int32_t delta = in.I32();
    const float factor = in.F32();
    if (onDisk)
        WriteRows(in);
    else
        SetEntries(in);

    std::map<std::string, std::optional<PrefsStore::Value>> before;
    for (const auto& key : kKeys) before[key] = Entry(key);
    auto storedInt = [&](const std::string& key, std::int32_t fallback) {
        const auto& e = before[key];
        if (!e) return fallback;
        const auto* v = std::get_if<std::int32_t>(&*e);
        return v ? *v : fallback;
    };

    // The game's settings.
    using Client::AppData;
    CheckFlag(Keys::RateUsSubmitted, AppData::RateUsSubmitted(), false, before[Keys::RateUsSubmitted]);
    CheckFlag(Keys::TutorialCompleted, AppData::TutorialCompleted(), false, before[Keys::TutorialCompleted]);
    CheckFlag(Keys::LongtapEnable, AppData::LongtapEnable(), true, before[Keys::LongtapEnable]);
    CheckFlag(Keys::PrivacyPoliceAccepted, AppData::PrivacyPoliceAccepted(), false, before[Keys::PrivacyPoliceAccepted]);
    FUZZ_CHECK(AppData::LevelExpected() == storedInt(Keys::LevelExpected, 0), "the expected level is not the stored one");
    const auto gift = AppData::LastGiftPopUp();
    FUZZ_CHECK(gift == Client::GiftPopUpType::FreeGems || gift == Client::GiftPopUpType::SpecialGift,
               "a gift pop-up type that is not one");
    FUZZ_CHECK(AppData::CurrentLanguage() == AppData::EnglishLanguage, "a language the game does not offer");
    CheckDate(Keys::InstallDate, AppData::InstallDate());
    CheckDate(Keys::LastWatchNoRewardsWnd, AppData::LastWatchNoRewardsWnd());
    CheckDate(Keys::LivesEndRestore, AppData::LivesEndRestore());

    // The player's brush, bones and the puppy's hunger clock.
    using Client::BrushesManager;
    const auto brush = static_cast<std::int32_t>(BrushesManager::CurrentBrush());
    FUZZ_CHECK(brush >= 0 && brush < BrushesManager::BrushCount, "a brush that is none of the brushes");
    const std::int32_t colour = BrushesManager::CurrentBrushColorIndex();
    FUZZ_CHECK(colour >= 0 && colour < BrushesManager::MaxCountColorIndex, "a brush colour outside the colours");
    BrushesManager::IncreaseBrushColorIndex();
    FUZZ_CHECK(BrushesManager::CurrentBrushColorIndex() == (colour + 1) % BrushesManager::MaxCountColorIndex,
               "the next brush colour is not the one after");
    FUZZ_CHECK(Client::BonesManager::BonesCount() == storedInt(GameKeys::BonesCount, 0), "bones that are not stored");
    CheckDate(GameKeys::NextHungryTime, Client::PetManager::NextHungryTime());
    (void)Client::PetManager::IsHungry();
    (void)Client::PetManager::LeftTimeForHungry().TotalHours();

    // The kinds of values.
    lm::ComplexPrefsInt games(Keys::ClassicGamesEnded, 0);
    FUZZ_CHECK(games.GetValue() == storedInt(Keys::ClassicGamesEnded, 0), "a counter that is not the stored one");
    const std::int64_t sum = std::int64_t{games.GetValue()} + delta;
    games.Add(delta, true);
    FUZZ_CHECK(games.GetValue() == std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()) &&
                   games.GetVisibleValue() == games.GetValue(),
               "an added counter does not stop at the 32-bit range");
    games.Multiply(delta, false);
    games.Multiply(factor, false);
    (void)games.ToString();

    lm::ComplexPrefsInt coins(Keys::Coins, 50);
    coins.Multiply(factor, true);
    lm::ComplexPrefsBool longtap(Keys::LongtapEnable, true);
    (void)longtap.GetValue();
    lm::ComplexPrefsFloat threshold("remote_hint_cost", 0.5f);
    (void)threshold.ToString();
    lm::ComplexPrefsString id("session_id_key", "none");
    (void)id.ToString();
    lm::ComplexPrefsEnum<Client::GiftPopUpType> popup(Keys::LastGiftPopUp, Client::GiftPopUpType::FreeGems);
    (void)lm::ComplexPrefsEnum<Client::GiftPopUpType>::ConvertToInt(popup.GetValue());

    lm::PrefsInt level(Keys::LevelExpected, 0);
    const std::int64_t wide = std::int64_t{level.Value()} + delta;
    level.Add(delta);
    FUZZ_CHECK(level.Value() == std::clamp<std::int64_t>(wide, std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()),
               "an added value does not stop at the 32-bit range");
    level.Multiply(delta);
    level.Multiply(factor);
    lm::PrefsBool fetched("local_first_fetch", false);
    CheckFlag("local_first_fetch", fetched.Value(), false, before["local_first_fetch"]);
    lm::PrefsString group("remote_hint_cost", "s");
    (void)group.Value();
    lm::PrefsDateTime started("start_session_date", DateTime::MinValue());
    CheckDate("start_session_date", started.Value());

    // What the store holds now survives a save and a fresh read.
    if (onDisk) {
        std::map<std::string, std::optional<PrefsStore::Value>> now;
        for (const auto& key : kKeys) now[key] = Entry(key);
        FUZZ_CHECK(PlayerPrefs::Save(), "the store cannot be saved");
        PlayerPrefs::Open(DatabasePath());
        for (const auto& key : kKeys)
            FUZZ_CHECK(SameEntry(Entry(key), now[key]), key + ": a saved value does not read back the same");
        PlayerPrefs::UseInMemory();
    }
    return 0;
}
