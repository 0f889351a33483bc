/*
 * Reads and writes flags and dates straight in the preference store, with no cache in between. A
 * getter that finds no entry writes the default through its own setter, so the key exists from
 * then on. Dates pass through EncodeDate and DecodeDate, which work on text alone and never touch
 * the store.
 */
#include "runtime/prefs/PlayerPrefsExtensions.h"

#include <charconv>
#include <cstdint>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace lm {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

bool PlayerPrefsExtensions::GetBool(const std::string& key, bool defaultValue) {
    if (engine::PlayerPrefs::HasKey(key)) return engine::PlayerPrefs::GetInt(key) == 1;
    SetBool(key, defaultValue);
    return defaultValue;
}

void PlayerPrefsExtensions::SetBool(const std::string& key, bool value) {
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

DateTime PlayerPrefsExtensions::GetDate(const std::string& key, const DateTime& defaultValue) {
    if (const auto* stored = engine::PlayerPrefs::Find(key)) {
        // An entry of another kind reads as an empty text.
        const auto* held = std::get_if<std::string>(stored);
        const std::string_view text = held ? std::string_view(*held) : std::string_view();
        // An undecodable entry is not overwritten, so the warning comes back on each read until
        // SetDate replaces it.
        if (auto date = DecodeDate(text)) return *date;
        engine::Log::Warning("[PlayerPrefsExtensions] GetDate : \"{}\" under {} is not a date", text, key);
        return defaultValue;
    }
    SetDate(key, defaultValue);
    return defaultValue;
}

void PlayerPrefsExtensions::SetDate(const std::string& key, const DateTime& value) {
    engine::PlayerPrefs::SetString(key, EncodeDate(value));
}

std::string PlayerPrefsExtensions::EncodeDate(const DateTime& value) { return std::to_string(value.ToBinary()); }

std::optional<DateTime> PlayerPrefsExtensions::DecodeDate(std::string_view text) {
    // A signed decimal integer, with surrounding white space allowed.
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so the plus is removed here. The check after
    // it keeps "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t binary = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // Parsing must use up the whole text, so "12x" is refused, as is a number too large for 64
    // bits.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return DateTime::FromBinary(binary);
}

}  // namespace lm
