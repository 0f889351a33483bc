/*
 * Keeps version numbers and the first-start time in PlayerPrefs behind static optional caches.
 * Version reads go through Cached, which fills an empty cache from the store, and version writes
 * go through Store, which updates cache and store together. A key changed directly in PlayerPrefs
 * is not noticed once its value is cached.
 */
#include "services/VersionManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"

namespace lm {
using engine::PlayerPrefs;

namespace {
std::int32_t Cached(std::optional<std::int32_t>& cache, const char* key) {
    // An empty optional means "not read yet", so a stored 0 is cached like other values.
    if (!cache) cache = PlayerPrefs::GetInt(key, 1);
    return *cache;
}
void Store(std::optional<std::int32_t>& cache, const char* key, std::int32_t value) {
    cache = value;
    PlayerPrefs::SetInt(key, value);
}
}  // namespace

void VersionManager::Initialize(std::int32_t newVersion, bool isOldUser) {
    // With newVersion 7 a new player gets install 7 and current 7, so IsNewUser is true; an old
    // user gets install 6 and current 7, so it is false. After an update to 8 the install key
    // exists and keeps its value.
    if (!PlayerPrefs::HasKey(VERSION_INSTALL_PREFS_KEY)) SetVersionInstall(isOldUser ? newVersion - 1 : newVersion);
    if (!PlayerPrefs::HasKey(FIRST_OPEN_TIME_PREFS_KEY)) SetInstallDateTime(DateTime::Now());
    SetVersionCurrent(newVersion);
}

void VersionManager::SetThresholdStepsVersion(std::int32_t version) { SetVersionThresholdSteps(version); }

std::int32_t VersionManager::VersionCurrent() { return Cached(_cachedCurrentVersion, VERSION_LAST_PREFS_KEY); }
void VersionManager::SetVersionCurrent(std::int32_t v) { Store(_cachedCurrentVersion, VERSION_LAST_PREFS_KEY, v); }

std::int32_t VersionManager::VersionInstall() { return Cached(_cachedInstallVersion, VERSION_INSTALL_PREFS_KEY); }
void VersionManager::SetVersionInstall(std::int32_t v) { Store(_cachedInstallVersion, VERSION_INSTALL_PREFS_KEY, v); }

std::int32_t VersionManager::VersionThresholdSteps() {
    return Cached(_cachedThresholdStepsVersion, VERSION_THRESHOLD_STEPS_PREFS_KEY);
}
void VersionManager::SetVersionThresholdSteps(std::int32_t v) {
    Store(_cachedThresholdStepsVersion, VERSION_THRESHOLD_STEPS_PREFS_KEY, v);
}

DateTime VersionManager::InstallDateTime() {
    if (!_cachedInstallDateTime)
        _cachedInstallDateTime = PlayerPrefsExtensions::GetDate(FIRST_OPEN_TIME_PREFS_KEY, DateTime::Now());
    return *_cachedInstallDateTime;
}

void VersionManager::SetInstallDateTime(DateTime value) {
    _cachedInstallDateTime = value;
    PlayerPrefsExtensions::SetDate(FIRST_OPEN_TIME_PREFS_KEY, value);
}

}  // namespace lm
