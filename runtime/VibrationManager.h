#pragma once
// Haptics: the device's vibrator through the engine's bridge, seven preset
// vibrations, one-shots and waveforms, and the player's haptics switch.
//
// Initialise binds the bridge once, before the first scene. The device's API
// level comes from the operating-system text of the device facts ("Android OS
// 13 / API-33"): from level 26 on vibrations carry their amplitude, below
// that the amplitude is dropped and the device's fixed strength is used. A
// device that reports no API level (the desktop) takes amplitudes, as the
// engine's desktop vibrator does; that vibrator only records what it is asked.
// Before Initialise every vibration does nothing.
//
// The switch is false until Initialize loads it; the VibrateIfSupportAndEnabled
// forms vibrate only while it is on. Main thread only.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace lm {

enum class VibrationType {
    VIBRATE = 0,       // 40 ms at 40
    SUCCESS = 1,       // 400 ms at 1
    WARNING = 2,       // 240 ms at 1
    FAILURE = 3,       // 180 ms at 40
    HANDHELD = 4,      // 500 ms at 40
    LIGHT_IMPACT = 5,  // 40 ms at 35
    SELECTION = 6,     // 50 ms at 1
};

class VibrationManager {
public:
    VibrationManager() = delete;

    // The first API level with amplitudes.
    static constexpr int k_ModernAPIVersion = 26;
    // The preference key of the switch (1 on, 0 off).
    static constexpr std::string_view VIBRATION_ENABLED_KEY = "vibration_enabled";

    // Binds the vibrator and probes it; again after a change of bridge (tests).
    static void Initialise();

    static bool IsSupport() { return true; }
    static bool HasVibrator();
    static bool HasAmplitudeControl();
    // Whether amplitudes are passed on (API level 26 and later).
    static bool UsesModernApi();

    // The preset's one-shot; a value outside the presets does nothing.
    static void Vibrate(VibrationType type);
    static void Vibrate(std::int64_t milliseconds, int amplitude = -1);
    // One vibration; amplitude 1 to 255, or -1 for the device's default. On
    // the amplitude path a length of 0 or less, or an amplitude out of range,
    // makes no vibration.
    static void CreateOneShot(std::int64_t milliseconds, int amplitude = -1);
    // Alternating off and on times in ms; repeat is the index to repeat from,
    // -1 for none. On the amplitude path a waveform that cannot be made (no
    // timings, a negative time, amplitudes not one per timing or out of 0 to
    // 255 and -1, a repeat index outside the timings) makes no vibration.
    static void CreateWaveform(const std::vector<std::int64_t>& timings, int repeat);
    static void CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                               int repeat);
    static void Cancel();

    // Loads the switch: the stored value when the player set one, else what
    // defaultValue gives (not stored, so the default is asked on every start).
    static void Initialize(const std::function<bool()>& defaultValue);
    // Sets the switch, stores it and flushes the preference store.
    static void SetEnabledSettings(bool value);
    static bool EnabledSettings();
    // The stored switch (false when never set) and its writer, which flushes.
    static bool VibrationEnabledSave();
    static void SetVibrationEnabledSave(bool value);

    static void VibrateIfSupportAndEnabled(VibrationType type);
    static void VibrateIfSupportAndEnabled(std::int64_t milliseconds, int amplitude = -1);
    static void VibrateIfSupportAndEnabled(const std::vector<std::int64_t>& timings, int repeat);
};

}  // namespace lm
