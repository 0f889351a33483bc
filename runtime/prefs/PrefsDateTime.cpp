/*
 * Keeps a cached date as text, leaving the format to the encoder shared with
 * PlayerPrefsExtensions.
 */
#include "runtime/prefs/PrefsDateTime.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"

namespace lm {

void PrefsDateTime::Save() { engine::PlayerPrefs::SetString(_key, PlayerPrefsExtensions::EncodeDate(Value())); }

DateTime PrefsDateTime::Load(const DateTime& defaultValue) {
    // Leaving early for a missing key keeps the warning below for entries that exist but cannot be
    // decoded.
    if (!engine::PlayerPrefs::HasKey(_key)) return defaultValue;
    const std::string text = engine::PlayerPrefs::GetString(_key);
    if (auto date = PlayerPrefsExtensions::DecodeDate(text)) return *date;
    engine::Log::Warning("[PrefsDateTime] Load : \"{}\" under {} is not a date", text, _key);
    return defaultValue;
}

}  // namespace lm
