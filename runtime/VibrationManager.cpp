/*
 * Turns preset, one-shot and waveform requests into calls on the engine's vibrator, with the
 * device facts and the player's switch held in one shared State. Initialise fills in the device
 * facts and must run first, because requests return early while the state is unbound. Initialize
 * is a separate call that loads the switch, which only the VibrateIfSupportAndEnabled forms
 * consult. Presets and one-shots end in CreateOneShot and waveforms in the three-argument
 * CreateWaveform; those two choose between the amplitude and legacy paths.
 */
#include "runtime/VibrationManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/native/DeviceInfo.h"
#include "engine/native/Vibrator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"

namespace lm {
namespace {

struct Preset {
    std::int64_t milliseconds;
    int amplitude;
};
// Indexed by the numeric value of VibrationType, so the rows must keep the enumerators' order:
// type 3, FAILURE, reads the fourth row, 180 ms at 40.
constexpr Preset kPresets[] = {
    {40, 40},   // VIBRATE
    {400, 1},   // SUCCESS
    {240, 1},   // WARNING
    {180, 40},  // FAILURE
    {500, 40},  // HANDHELD
    {40, 35},   // LIGHT_IMPACT
    {50, 1},    // SELECTION
};

// The bridge's value for "the device's default strength".
constexpr int kDefaultAmplitude = -1;

struct State {
    bool bound = false;  // the vibrator is reachable
    int defaultAmplitude = kDefaultAmplitude;
    bool useModernApi = false;
    bool hasAmplitudeControl = false;
    bool hasVibrator = false;
    bool enabledSettings = false;
};
State g;

// "Android OS 13 / API-33" gives 33; none when the text names no API level.
int ApiLevel(const std::string& os) {
    if (os.rfind("Android", 0) != 0) return -1;
    const auto at = os.find("API-");
    if (at == std::string::npos) return -1;
    int level = 0;
    bool any = false;
    // The cap ends the loop once level reaches 100000, so level never passes 999999 and the int
    // cannot overflow.
    for (std::size_t i = at + 4; i < os.size() && os[i] >= '0' && os[i] <= '9' && level < 100000; ++i) {
        level = level * 10 + (os[i] - '0');
        any = true;
    }
    return any ? level : -1;
}

// Waveforms accept an amplitude of 0 and one-shots do not, so 0 passes only when zeroAllowed is
// set; -1 passes in both cases.
bool ValidAmplitude(int a, bool zeroAllowed) {
    return a == kDefaultAmplitude || (a >= (zeroAllowed ? 0 : 1) && a <= 255);
}

const std::string kKey(VibrationManager::VIBRATION_ENABLED_KEY);

}  // namespace

void VibrationManager::Initialise() {
    auto& vibrator = engine::native::Vibrator();
    const int level = ApiLevel(engine::native::DeviceInfo().OperatingSystem());
    g.bound = true;
    // A level of -1 means none was found and selects the amplitude path, as 26 and above do; 25
    // selects the legacy path.
    g.useModernApi = level < 0 || level >= k_ModernAPIVersion;
    g.hasVibrator = vibrator.HasVibrator();
    g.defaultAmplitude = kDefaultAmplitude;
    g.hasAmplitudeControl = g.useModernApi && vibrator.HasAmplitudeControl();
    engine::Log::Debug("[VibrationManager] API level {}, {} path, vibrator {}, amplitude control {}", level,
                       g.useModernApi ? "amplitude" : "legacy", g.hasVibrator, g.hasAmplitudeControl);
}

bool VibrationManager::HasVibrator() { return g.hasVibrator; }
bool VibrationManager::HasAmplitudeControl() { return g.hasAmplitudeControl; }
bool VibrationManager::UsesModernApi() { return g.useModernApi; }

void VibrationManager::Vibrate(VibrationType type) {
    const auto i = static_cast<int>(type);
    // An enum class can hold a number that has no enumerator, so the index is checked before the
    // table is read.
    if (i < 0 || i >= static_cast<int>(std::size(kPresets))) return;
    CreateOneShot(kPresets[i].milliseconds, kPresets[i].amplitude);
}

void VibrationManager::Vibrate(std::int64_t milliseconds, int amplitude) { CreateOneShot(milliseconds, amplitude); }

void VibrationManager::CreateOneShot(std::int64_t milliseconds, int amplitude) {
    if (!g.bound) return;
    if (amplitude == -1) amplitude = g.defaultAmplitude;
    auto& vibrator = engine::native::Vibrator();
    // The legacy path hands the length on before the checks below, which therefore apply to the
    // amplitude path alone.
    if (!g.useModernApi) {
        vibrator.Vibrate(milliseconds);
        return;
    }
    if (milliseconds <= 0 || !ValidAmplitude(amplitude, false)) {
        engine::Log::Debug("[VibrationManager] no one-shot of {} ms at {}", milliseconds, amplitude);
        return;
    }
    vibrator.Vibrate(milliseconds, amplitude);
}

void VibrationManager::CreateWaveform(const std::vector<std::int64_t>& timings, int repeat) {
    CreateWaveform(timings, {}, repeat);
}

void VibrationManager::CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                                      int repeat) {
    if (!g.bound) return;
    auto& vibrator = engine::native::Vibrator();
    if (!g.useModernApi) {
        vibrator.Waveform(timings, {}, repeat);
        return;
    }
    // With three timings, repeat may be -1 or 0 to 2. The size is cast to int because comparing -1
    // with an unsigned size would turn it into a huge number.
    bool valid = !timings.empty() && repeat >= -1 && repeat < static_cast<int>(timings.size());
    for (auto t : timings) valid = valid && t >= 0;
    if (!amplitudes.empty()) {
        valid = valid && amplitudes.size() == timings.size();
        for (int a : amplitudes) valid = valid && ValidAmplitude(a, true);
    }
    if (!valid) {
        engine::Log::Debug("[VibrationManager] no waveform of {} timings, repeat {}", timings.size(), repeat);
        return;
    }
    vibrator.Waveform(timings, amplitudes, repeat);
}

void VibrationManager::Cancel() {
    if (g.bound) engine::native::Vibrator().Cancel();
}

void VibrationManager::Initialize(const std::function<bool()>& defaultValue) {
    // A stored value wins even when it is false, and defaultValue is then not called; an empty
    // function counts as false.
    if (engine::PlayerPrefs::HasKey(kKey)) g.enabledSettings = VibrationEnabledSave();
    else g.enabledSettings = defaultValue ? defaultValue() : false;
}

void VibrationManager::SetEnabledSettings(bool value) {
    g.enabledSettings = value;
    SetVibrationEnabledSave(value);
}

bool VibrationManager::EnabledSettings() { return g.enabledSettings; }

bool VibrationManager::VibrationEnabledSave() { return PlayerPrefsExtensions::GetBool(kKey, false); }

// Changes only the stored value; the live switch stays as it is until SetEnabledSettings or
// Initialize sets it.
void VibrationManager::SetVibrationEnabledSave(bool value) {
    PlayerPrefsExtensions::SetBool(kKey, value);
    engine::PlayerPrefs::Save();
}

void VibrationManager::VibrateIfSupportAndEnabled(VibrationType type) {
    if (g.enabledSettings) Vibrate(type);
}

void VibrationManager::VibrateIfSupportAndEnabled(std::int64_t milliseconds, int amplitude) {
    if (g.enabledSettings) CreateOneShot(milliseconds, amplitude);
}

void VibrationManager::VibrateIfSupportAndEnabled(const std::vector<std::int64_t>& timings, int repeat) {
    if (g.enabledSettings) CreateWaveform(timings, repeat);
}

}  // namespace lm
