#pragma once
// Which data version of the app the player installed, which one runs now, a
// version number for staged features, and the time of the first start, kept
// in player prefs. Values are read once and then served from a cache.

#include <cstdint>
#include <optional>

#include "runtime/DateTime.h"

namespace lm {

class VersionManager {
public:
    VersionManager() = delete;

    static constexpr const char* VERSION_INSTALL_PREFS_KEY = "app_version_install";
    static constexpr const char* VERSION_LAST_PREFS_KEY = "app_version_current";
    static constexpr const char* VERSION_THRESHOLD_STEPS_PREFS_KEY = "app_version_threshold_steps";
    static constexpr const char* FIRST_OPEN_TIME_PREFS_KEY = "first_open_time";

    // Records the install version (newVersion - 1 for a player who installed
    // before tracking existed, when isOldUser) and the first-open time when
    // they are not stored yet, and the current version every time.
    static void Initialize(std::int32_t newVersion, bool isOldUser);
    static void SetThresholdStepsVersion(std::int32_t version);

    // Unstored versions read as 1 (without writing it).
    static std::int32_t VersionCurrent();
    static void SetVersionCurrent(std::int32_t version);
    static std::int32_t VersionInstall();
    static void SetVersionInstall(std::int32_t version);
    static std::int32_t VersionThresholdSteps();
    static void SetVersionThresholdSteps(std::int32_t version);

    // The first-open time; when unstored, now, which is then stored.
    static DateTime InstallDateTime();
    static void SetInstallDateTime(DateTime value);

    static bool IsNewUser() { return VersionCurrent() == VersionInstall(); }

private:
    static inline std::optional<std::int32_t> _cachedCurrentVersion;
    static inline std::optional<std::int32_t> _cachedInstallVersion;
    static inline std::optional<std::int32_t> _cachedThresholdStepsVersion;
    static inline std::optional<DateTime> _cachedInstallDateTime;
};

}  // namespace lm
