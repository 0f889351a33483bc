/*
 * Passes the cached text to and from the store unchanged, with no encoding of its own.
 */
#include "runtime/prefs/PrefsString.h"

#include "engine/prefs/PlayerPrefs.h"

namespace lm {

void PrefsString::Save() { engine::PlayerPrefs::SetString(_key, Value()); }

std::string PrefsString::Load(const std::string& defaultValue) {
    return engine::PlayerPrefs::GetString(_key, defaultValue);
}

}  // namespace lm
