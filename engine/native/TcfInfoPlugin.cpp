/*
 * Reads the consent string from the prefs anew on each call, caching nothing.
 */
#include "engine/native/TcfInfoPlugin.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/ConsentSdk.h"

namespace engine::native {

std::string TcfInfoPlugin::GetTCF() { return PlayerPrefs::GetString(sdk::ump::kTcStringKey, ""); }

}  // namespace engine::native
