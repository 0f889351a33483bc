/*
 * Reads and writes booleans and dates in PlayerPrefs. The free functions go to the store on each
 * call, while BoolValue keeps what it first read or last set, so later writes to its key from
 * elsewhere stay unseen.
 */
#include "services/remoteconfig/ServicePrefs.h"

#include <charconv>
#include <cstdint>

#include "engine/prefs/PlayerPrefs.h"

namespace lm::service_prefs {
using engine::PlayerPrefs;

bool GetBool(const std::string& key, bool defaultValue) {
    if (!PlayerPrefs::HasKey(key)) {
        SetBool(key, defaultValue);
        return defaultValue;
    }
    return PlayerPrefs::GetInt(key) == 1;
}

void SetBool(const std::string& key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

DateTime GetDate(const std::string& key, DateTime defaultValue) {
    if (!PlayerPrefs::HasKey(key)) {
        SetDate(key, defaultValue);
        return defaultValue;
    }
    const std::string text = PlayerPrefs::GetString(key);
    std::int64_t binary = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // The whole text must be one 64-bit number: "12x" stops early and an overflowing number sets
    // ec, so both give the default.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return defaultValue;
    return DateTime::FromBinary(binary);
}

void SetDate(const std::string& key, DateTime value) { PlayerPrefs::SetString(key, std::to_string(value.ToBinary())); }

bool BoolValue::Value() {
    // Unlike in GetBool, a missing key is not written here; only Set stores it.
    if (!_value) _value = PlayerPrefs::HasKey(_key) ? PlayerPrefs::GetInt(_key) == 1 : _default;
    return *_value;
}

void BoolValue::Set(bool value) {
    _value = value;
    SetBool(_key, value);
}

}  // namespace lm::service_prefs
