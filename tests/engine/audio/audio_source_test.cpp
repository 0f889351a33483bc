// Audio sources on the silent device: play state and positions on the engine
// clock, pause and resume without restart, loops, volume and mute, and the
// volume tween.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VolumeTween.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "support/TestEnv.h"

namespace {
using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::audio::AudioSystem;
using engine::audio::VolumeTween;

// Checks playback and volume fades against simulated time. The tests step the engine by frames of
// fixed length instead of sleeping, so a position or volume can be worked out by counting frames.
// Each test gets a fresh source from the fixture, acts on it, advances with Seconds or RunFrames
// and compares the state. The time scale belongs to the engine, not to the source, so a test that
// sets it to 0 puts it back to 1 itself.
constexpr float kFrame = 0.05f;  // 20 frames a second keeps the sums exact enough

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { source = engine::Object::Create("Audio")->AddComponent<AudioSource>(); }
    // Tweens go first: their callbacks hold references to locals of the test that has just ended,
    // so none may be stepped again.
    void TearDown() override {
        VolumeTween::KillAll();
        engine::App::Shutdown();
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame, so a quotient just under a
    // whole number doesn't lose one: 0.9 s gives 18 frames. Pass multiples of kFrame; other values
    // are rounded to one.
    static void Seconds(float s) { lmtest::RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, HeadlessRunsOnTheSilentDevice) {
    EXPECT_TRUE(AudioSystem::IsSilent());
    EXPECT_EQ(AudioSystem::Device().Name(), "silent");
}

TEST_F(AudioTest, OneShotPlaysForTheClipLengthThenStops) {
    source->SetClip(AudioClip::Silent("beep", 1.5f));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Seconds(0.5f);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3);
    source->SetPitch(2.0f);  // kept, not applied: the timing stays
    EXPECT_EQ(source->Pitch(), 2.0f);
    Seconds(0.9f);
    // At 1.4 s of a 1.5 s clip. Had the pitch of 2 been applied from 0.5 s on, the remaining
    // second would have taken half a second and the clip would be over by now.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 1.4f, 1e-3);
    Seconds(0.1f);
    // The last two frames reach the full 1.5 s. The end also sets the position back to 0 instead
    // of leaving it at the clip's length.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

// Play depends on the state it finds: it resumes a paused source but restarts a playing one. The
// positions tell the two apart: 1.0 goes on to 1.5 after the pause, while the final Play gives
// 0.25 rather than 2.25.
TEST_F(AudioTest, PauseHoldsThePositionAndPlayResumesWithoutRestart) {
    source->SetClip(AudioClip::Silent("music", 4.0f));
    source->SetLoop(true);
    source->Play();
    Seconds(1.0f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    Seconds(2.0f);
    EXPECT_NEAR(source->Time(), 1.0f, 1e-3);

    source->Play();  // on a paused source: resumes
    EXPECT_TRUE(source->IsPlaying());
    Seconds(0.5f);
    EXPECT_NEAR(source->Time(), 1.5f, 1e-3);

    source->Pause();
    source->UnPause();
    Seconds(0.5f);
    EXPECT_NEAR(source->Time(), 2.0f, 1e-3);

    source->Play();  // on a playing source: from the beginning
    Seconds(0.25f);
    EXPECT_NEAR(source->Time(), 0.25f, 1e-3);
}

TEST_F(AudioTest, LoopWrapsAndStopResets) {
    source->SetClip(AudioClip::Silent("loop", 2.0f));
    source->SetLoop(true);
    source->Play();
    Seconds(5.0f);
    EXPECT_TRUE(source->IsPlaying());
    // Five seconds of a 2 s loop are two full rounds and 1 s of the third.
    EXPECT_NEAR(source->Time(), 1.0f, 1e-3);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    // Stop, unlike Pause, leaves no position to go back to, so UnPause must not start the clip
    // again.
    source->UnPause();  // nothing to resume
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PlayTimeIsRealTimeNotGameTime) {
    source->SetClip(AudioClip::Silent("beep", 2.0f));
    source->Play();
    // With the scale at 0 game time stands still, yet the source must still advance by the full
    // second.
    engine::Time::SetTimeScale(0.0f);
    Seconds(1.0f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(source->Time(), 1.0f, 1e-3);
}

TEST_F(AudioTest, ClipChangeAndDisableStop) {
    auto a = AudioClip::Silent("a", 3.0f);
    source->SetClip(a);
    source->Play();
    source->SetClip(a);  // the same clip: keeps playing
    EXPECT_TRUE(source->IsPlaying());
    source->SetClip(AudioClip::Silent("b", 3.0f));
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->GetObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->GetObject().SetActive(true);
    // Taking the clip away, not the earlier deactivation, is what must keep the next Play from
    // starting: the object is active again by now.
    source->SetClip(nullptr);
    source->Play();  // without a clip nothing plays
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndMuteKeepsIt) {
    // Pairs of given and kept volume. NaN has its own case because comparisons with it are false,
    // so a clamp made of plain less-than tests would let it through.
    const std::vector<std::pair<float, float>> cases = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (auto [given, kept] : cases) {
        source->SetVolume(given);
        EXPECT_EQ(source->Volume(), kept) << given;
    }
    source->SetVolume(0.6f);
    source->SetMute(true);
    EXPECT_TRUE(source->Mute());
    // Mute is kept apart from the volume, so unmuting has a value to return to.
    EXPECT_EQ(source->Volume(), 0.6f);
}

TEST_F(AudioTest, FadeStartsFromTheCurrentVolumeAndCompletesOnce) {
    source->SetVolume(0.1f);
    int starts = 0, completes = 0;
    auto fade = VolumeTween::Fade(*source, 0.3f, 0.2f);
    fade->OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
    source->SetVolume(0.0f);  // changed before the first step: the fade starts from here
    lmtest::RunFrames(2, kFrame);
    EXPECT_EQ(starts, 1);
    // Two of the fade's four frames have run, so it is halfway from 0 to 0.3. A start value taken
    // when the fade was created would give 0.2 instead.
    EXPECT_NEAR(source->Volume(), 0.15f, 1e-4);
    EXPECT_TRUE(fade->IsActive());
    // One frame more than the fade needs, to show that the end value holds and that completion
    // isn't reported twice.
    lmtest::RunFrames(3, kFrame);
    EXPECT_EQ(source->Volume(), 0.3f);
    EXPECT_TRUE(fade->IsComplete());
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(starts, 1);
}

TEST_F(AudioTest, KilledFadeStopsWhereItIs) {
    auto fade = VolumeTween::Fade(*source, 0.0f, 1.0f);
    bool completed = false;
    fade->OnComplete([&] { completed = true; });
    lmtest::RunFrames(10, kFrame);
    fade->Kill();
    const float at = source->Volume();
    // Ten frames are half of the 1 s fade, so a fresh source's volume of 1 has come down to 0.5.
    EXPECT_NEAR(at, 0.5f, 1e-4);
    lmtest::RunFrames(20, kFrame);
    EXPECT_EQ(source->Volume(), at);
    EXPECT_FALSE(completed);

    auto jump = VolumeTween::Fade(*source, 0.9f, 5.0f);
    jump->OnComplete([&] { completed = true; });
    // Kill(true) jumps to the end value and runs the completion callback at once, with no frame in
    // between; the plain Kill above does neither.
    jump->Kill(true);
    EXPECT_EQ(source->Volume(), 0.9f);
    EXPECT_TRUE(completed);
}

TEST_F(AudioTest, CustomTweenDrivesSeveralSourcesAndUnscaledIgnoresTimeScale) {
    auto* other = engine::Object::Create("Other")->AddComponent<AudioSource>();
    std::vector<AudioSource*> pool = {source, other};
    // The start value is read from the first source alone, while the setter writes each step to
    // the whole pool. The lambdas refer to the local pool, so it must outlive the tween.
    auto hide = VolumeTween::Custom([&] { return pool[0]->Volume(); }, 0.0f, 0.5f, [&](float v) {
        for (auto* s : pool) s->SetVolume(v);
    });
    hide->SetUnscaled(true);
    bool stopped = false;
    hide->OnComplete([&] { stopped = true; });
    engine::Time::SetTimeScale(0.0f);
    lmtest::RunFrames(5, kFrame);
    // Five frames are 0.25 s, half of the fade, although the time scale is 0.
    EXPECT_NEAR(other->Volume(), 0.5f, 1e-4);
    lmtest::RunFrames(5, kFrame);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(source->Volume(), 0.0f);
    EXPECT_EQ(other->Volume(), 0.0f);

    auto scaled = VolumeTween::Fade(*source, 1.0f, 0.5f);
    engine::Time::SetTimeScale(0.0f);
    lmtest::RunFrames(5, kFrame);
    engine::Time::SetTimeScale(1.0f);
    // Without SetUnscaled the same five frames add no time: the volume hasn't moved and the fade
    // is still waiting.
    EXPECT_EQ(source->Volume(), 0.0f);
    EXPECT_TRUE(scaled->IsActive());
}

TEST_F(AudioTest, FadeOfADestroyedSourceEndsQuietly) {
    auto fade = VolumeTween::Fade(*source, 1.0f, 1.0f);
    // The source pointer dangles from here on, so the rest of the test may look only at the fade.
    engine::Object::DestroyImmediate(&source->GetObject());
    // 30 frames are 1.5 s, longer than the 1 s fade, so it gets past its end with no source left
    // to write to.
    lmtest::RunFrames(30, kFrame);
    EXPECT_TRUE(fade->IsComplete());
}

}  // namespace
