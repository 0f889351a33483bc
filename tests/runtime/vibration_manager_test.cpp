// Haptics over the recording vibrator: presets with and without amplitudes by
// API level, waveforms, and the player's switch with its remote default.
#include <gtest/gtest.h>

#include <memory>

#include "engine/native/DeviceInfo.h"
#include "engine/native/Vibrator.h"
#include "engine/native/fake/FakeDeviceInfo.h"
#include "engine/native/fake/FakeVibrator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "runtime/VibrationManager.h"
#include "support/TestEnv.h"

using engine::native::VibrationCall;
using lm::VibrationManager;
using lm::VibrationType;

namespace {
// Leaves the kind at its default. An amplitude of -1 stands for the device's default strength,
// which is also what a call without an amplitude records.
VibrationCall OneShot(std::int64_t ms, int amplitude) {
    VibrationCall c;
    c.milliseconds = ms;
    c.amplitude = amplitude;
    return c;
}
// An empty amplitude list means that none was passed on. The repeat is the index in the timings
// from which the pattern starts over, or -1 to play it once.
VibrationCall Wave(std::vector<std::int64_t> timings, std::vector<int> amplitudes, int repeat) {
    VibrationCall c;
    c.kind = VibrationCall::Kind::Waveform;
    c.timings = std::move(timings);
    c.amplitudes = std::move(amplitudes);
    c.repeat = repeat;
    return c;
}
}  // namespace

// Holds the fakes together with the engine, so a test can change what the device reports and read
// the recorded calls while VibrationManager uses the same objects.
class VibrationTest : public ::testing::Test {
protected:
    // Clears the stored preferences, since a switch left by an earlier test would win over the
    // remote default. It does not bind the vibrator; tests that need it call OnDevice.
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        vibrator = std::make_shared<engine::native::FakeVibrator>();
        device = std::make_shared<engine::native::FakeDeviceInfo>();
        engine::native::SetVibrator(vibrator);
        engine::native::SetDeviceInfo(device);
    }
    // Takes the fakes out of the engine, so that no later test records into them.
    void TearDown() override {
        engine::native::SetVibrator(nullptr);
        engine::native::SetDeviceInfo(nullptr);
    }
    // The system text has to be in place before Initialise, as the API level comes from it.
    // Initialise, which binds the vibrator, is not the same method as Initialize, which loads the
    // player's switch.
    void OnDevice(const char* os) {
        device->operatingSystem = os;
        VibrationManager::Initialise();
    }
    std::shared_ptr<engine::native::FakeVibrator> vibrator;
    std::shared_ptr<engine::native::FakeDeviceInfo> device;
};

TEST_F(VibrationTest, NothingReachesTheVibratorBeforeItIsBound) {
    VibrationManager::Vibrate(VibrationType::VIBRATE);
    VibrationManager::CreateWaveform({0, 10}, -1);
    VibrationManager::Cancel();
    EXPECT_TRUE(vibrator->calls.empty());
    // Support does not depend on the binding: it is already reported here.
    EXPECT_TRUE(VibrationManager::IsSupport());
}

TEST_F(VibrationTest, PresetsCarryTheirAmplitudesFromApiLevel26) {
    OnDevice("Android OS 8.0 / API-26");
    EXPECT_TRUE(VibrationManager::UsesModernApi());
    EXPECT_TRUE(VibrationManager::HasVibrator());
    EXPECT_TRUE(VibrationManager::HasAmplitudeControl());
    // Goes through the presets by value, so the expected list below is in the order of the enum's
    // values. The two values outside it must add no call.
    for (int i = 0; i <= 6; ++i) VibrationManager::Vibrate(static_cast<VibrationType>(i));
    VibrationManager::Vibrate(static_cast<VibrationType>(7));  // outside the presets
    VibrationManager::Vibrate(static_cast<VibrationType>(-1));
    EXPECT_EQ(vibrator->calls, (std::vector<VibrationCall>{OneShot(40, 40), OneShot(400, 1), OneShot(240, 1),
                                                           OneShot(180, 40), OneShot(500, 40), OneShot(40, 35),
                                                           OneShot(50, 1)}));
    // Emptied so that the next comparison covers only the calls that follow.
    vibrator->calls.clear();
    VibrationManager::Vibrate(120);  // the device's default strength
    VibrationManager::CreateWaveform({0, 30, 20, 30}, {0, 255, 0, 128}, 1);
    VibrationManager::CreateWaveform({0, 30}, -1);
    VibrationManager::Cancel();
    VibrationCall cancel;
    cancel.kind = VibrationCall::Kind::Cancel;
    // The plain duration arrives with amplitude -1, and the waveform without amplitudes arrives
    // with an empty list rather than one filled in.
    EXPECT_EQ(vibrator->calls, (std::vector<VibrationCall>{OneShot(120, -1), Wave({0, 30, 20, 30}, {0, 255, 0, 128}, 1),
                                                           Wave({0, 30}, {}, -1), cancel}));
}

TEST_F(VibrationTest, BelowApiLevel26TheAmplitudeIsDropped) {
    // The fake claims amplitude control, so the answer false below can only come from the API
    // level.
    vibrator->hasAmplitudeControl = true;
    OnDevice("Android OS 7.1 / API-25");
    EXPECT_FALSE(VibrationManager::UsesModernApi());
    EXPECT_FALSE(VibrationManager::HasAmplitudeControl());
    VibrationManager::Vibrate(VibrationType::LIGHT_IMPACT);
    VibrationManager::CreateWaveform({0, 30, 20, 30}, {0, 255, 0, 128}, -1);
    // The light impact has amplitude 35 from level 26 on; here it is replaced by -1. The waveform
    // loses its amplitudes but keeps its timings and its repeat index.
    EXPECT_EQ(vibrator->calls, (std::vector<VibrationCall>{OneShot(40, -1), Wave({0, 30, 20, 30}, {}, -1)}));
}

TEST_F(VibrationTest, EffectsThatCannotBeMadeDoNothing) {
    OnDevice("Android OS 13 / API-33");
    // A single effect needs a duration above zero and an amplitude from 1 to 255. Leaving the
    // amplitude out is allowed, but does not rescue a negative duration.
    VibrationManager::CreateOneShot(0, 10);
    VibrationManager::CreateOneShot(-5);
    VibrationManager::CreateOneShot(10, 0);
    VibrationManager::CreateOneShot(10, 256);
    // A waveform is refused when it has no timings, a negative timing, a repeat index past its end
    // (2 with two timings), a different number of amplitudes than timings, or an amplitude above
    // 255. Zero is a valid amplitude here, unlike in a single effect, and makes a pause.
    VibrationManager::CreateWaveform({}, -1);
    VibrationManager::CreateWaveform({0, -1}, -1);
    VibrationManager::CreateWaveform({0, 10}, 2);
    VibrationManager::CreateWaveform({0, 10}, {0}, -1);
    VibrationManager::CreateWaveform({0, 10}, {0, 300}, -1);
    EXPECT_TRUE(vibrator->calls.empty());
    // A device without a vibrator is still asked: the system does nothing.
    vibrator->hasVibrator = false;
    // Initialised again, so that an answer kept from the first binding cannot hide the change.
    OnDevice("Android OS 13 / API-33");
    EXPECT_FALSE(VibrationManager::HasVibrator());
    VibrationManager::Vibrate(VibrationType::SUCCESS);
    EXPECT_EQ(vibrator->calls, (std::vector<VibrationCall>{OneShot(400, 1)}));
}

TEST_F(VibrationTest, DesktopTakesAmplitudes) {
    // This text names no API level; such a system counts as modern and gets the amplitudes.
    OnDevice("Debian GNU/Linux 12 (bookworm) (Linux 6.1.0, x86_64)");
    EXPECT_TRUE(VibrationManager::UsesModernApi());
    VibrationManager::Vibrate(VibrationType::LIGHT_IMPACT);
    EXPECT_EQ(vibrator->calls, (std::vector<VibrationCall>{OneShot(40, 35)}));
}

TEST_F(VibrationTest, SwitchFollowsTheRemoteDefaultUntilThePlayerFlipsIt) {
    lmtest::TempDir dir;
    // A real file instead of the in-memory store, so that the flush can be checked from outside.
    // The folder has to outlive its use by PlayerPrefs.
    engine::PlayerPrefs::Open(dir / "prefs.db");
    OnDevice("Android OS 13 / API-33");

    // Off until loaded: a wrong word makes no vibration.
    EXPECT_FALSE(VibrationManager::EnabledSettings());
    VibrationManager::VibrateIfSupportAndEnabled(VibrationType::LIGHT_IMPACT);
    EXPECT_TRUE(vibrator->calls.empty());

    int asked = 0;
    // The remote default is passed as a function and asked for only when no switch is stored,
    // which the counter shows.
    VibrationManager::Initialize([&] {
        ++asked;
        return true;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(VibrationManager::EnabledSettings());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("vibration_enabled"));  // the default is not stored
    VibrationManager::VibrateIfSupportAndEnabled(VibrationType::LIGHT_IMPACT);
    VibrationManager::VibrateIfSupportAndEnabled(60, 90);
    VibrationManager::VibrateIfSupportAndEnabled({0, 20}, -1);
    EXPECT_EQ(vibrator->calls, (std::vector<VibrationCall>{OneShot(40, 35), OneShot(60, 90), Wave({0, 20}, {}, -1)}));
    vibrator->calls.clear();

    // Flipped: stored and flushed at once.
    VibrationManager::SetEnabledSettings(false);
    EXPECT_FALSE(VibrationManager::EnabledSettings());
    {
        // A second store on the same file sees only what has reached the disk, not what
        // PlayerPrefs still holds in memory. The block closes it before the test goes on.
        engine::PrefsStore onDisk(dir / "prefs.db");
        ASSERT_TRUE(onDisk.HasKey("vibration_enabled"));
        EXPECT_EQ(onDisk.GetInt("vibration_enabled"), 0);
    }
    VibrationManager::VibrateIfSupportAndEnabled(VibrationType::LIGHT_IMPACT);
    VibrationManager::VibrateIfSupportAndEnabled(60, 90);
    VibrationManager::VibrateIfSupportAndEnabled({0, 20}, -1);
    EXPECT_TRUE(vibrator->calls.empty());
    // Asked for directly, it still vibrates.
    VibrationManager::Vibrate(VibrationType::LIGHT_IMPACT);
    EXPECT_EQ(vibrator->calls.size(), 1u);

    // The next start: the stored switch wins over the remote default.
    VibrationManager::Initialize([&] {
        ++asked;
        return true;
    });
    // Still 1 from the first start: with a stored switch the function is not called at all.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(VibrationManager::EnabledSettings());
    EXPECT_FALSE(VibrationManager::VibrationEnabledSave());
    // Writes the stored switch, which the next Initialize takes over. The key exists by then, so
    // the missing remote default is never needed.
    VibrationManager::SetVibrationEnabledSave(true);
    VibrationManager::Initialize(nullptr);
    EXPECT_TRUE(VibrationManager::EnabledSettings());
    // PlayerPrefs is shared by the whole process, so it has to leave the file before the temporary
    // folder goes away at the end of the test.
    engine::PlayerPrefs::UseInMemory();
}
