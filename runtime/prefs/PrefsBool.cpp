/*
 * Stores the cached flag as an integer; loading a missing key gives the default unsaved.
 */
#include "runtime/prefs/PrefsBool.h"

#include "engine/prefs/PlayerPrefs.h"

namespace lm {

void PrefsBool::Save() { engine::PlayerPrefs::SetInt(_key, Value() ? 1 : 0); }

bool PrefsBool::Load(const bool& defaultValue) {
    return engine::PlayerPrefs::GetInt(_key, defaultValue ? 1 : 0) == 1;
}

}  // namespace lm
