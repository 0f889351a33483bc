// The shipped clips, the SDL_mixer device on SDL's dummy driver (a real mixer
// with no sound card), and the fall-back to the silent device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "support/TestEnv.h"

namespace {
using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::audio::AudioSystem;
using engine::audio::SdlMixerDevice;

// Exercises clip loading and the choice of audio device with real files and a real mixer. The
// first tests need only clips: they load the shipped ones, refuse bad ones and compare the shipped
// files with fresh generator output. The later ones install a device in AudioSystem, play sources
// through it and step frames, because a play's end reaches its source only when a frame runs.
// Device, engine objects and log sink are shared by the whole process, so the fixture resets them
// after each test.
class AudioDevice : public ::testing::Test {
protected:
    void TearDown() override {
        engine::App::Shutdown();
        AudioSystem::Shutdown();
        // The sinks set in these tests capture a local vector by reference, so none may stay in
        // place for the next test.
        engine::Log::SetSink({});
    }
};

TEST_F(AudioDevice, ShippedClipsLoadWithTheirLengths) {
    // Shortest and longest accepted length in seconds. The effects have wide ranges, but the music
    // loop must be within 0.01 s of 8 s.
    const std::vector<std::pair<std::string, std::pair<float, float>>> clips = {
        {"click", {0.03f, 0.1f}},      {"letter", {0.03f, 0.1f}},   {"word_found", {0.2f, 0.6f}},
        {"word_wrong", {0.2f, 0.6f}},  {"coins", {0.1f, 0.5f}},     {"win", {0.8f, 2.0f}},
        {"bark_happy", {0.2f, 0.8f}},  {"bark_sad", {0.3f, 1.0f}},  {"music_loop", {7.99f, 8.01f}},
    };
    for (const auto& [name, range] : clips) {
        auto clip = AudioClip::LoadSound(name);
        // Has to be an ASSERT: the lines below dereference the clip, so a missing one must end the
        // test here.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GE(clip->Length(), range.first) << name;
        EXPECT_LE(clip->Length(), range.second) << name;
    }
}

TEST_F(AudioDevice, BadClipsAreRefusedWithALogLine) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    lmtest::TempDir dir;
    lmtest::WriteFile(dir / "noise.wav", "RIFF....WAVEfmt garbage");
    EXPECT_EQ(AudioClip::LoadFile(dir / "noise.wav"), nullptr);
    EXPECT_EQ(AudioClip::LoadFile(dir / "absent.wav"), nullptr);
    EXPECT_EQ(AudioClip::LoadSound("../../etc/passwd"), nullptr);
    // Three refusals, three lines: each bad clip is logged exactly once, including the name that
    // tries to climb out of the sounds folder.
    EXPECT_EQ(lines.size(), 3u);
}

// The clips shipped under assets/Sounds are exactly what the generator makes.
TEST_F(AudioDevice, ShippedClipsMatchTheGenerator) {
    const std::string tool = std::string(LM_BINARY_DIR) + "/soundgen";
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
    lmtest::TempDir out;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(tool.c_str(), tool.c_str(), out.Path().c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process, and 127 makes the parent's status check fail.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
        const auto shipped = lmtest::SourceDir() + "/assets/Sounds/" + entry.path().filename().string();
        EXPECT_EQ(lmtest::ReadFile(entry.path()), lmtest::ReadFile(shipped)) << shipped;
        ++compared;
    }
    // The loop sees only what the generator wrote, so an empty output directory would pass without
    // this count. Nine is also the number of clips in the length table above.
    EXPECT_EQ(compared, 9);
}

TEST_F(AudioDevice, MixerPlaysAndReportsEndsThroughTheMainThreadQueue) {
    std::string error;
    auto mixer = SdlMixerDevice::Open(&error);  // SDL_AUDIODRIVER=dummy: a real mixer, no sound card
    ASSERT_NE(mixer, nullptr) << error;
    // AudioSystem takes ownership on the next line. This plain pointer stays usable only as long
    // as the device remains installed.
    SdlMixerDevice* device = mixer.get();
    AudioSystem::UseDevice(std::move(mixer));
    EXPECT_FALSE(AudioSystem::IsSilent());

    // Loaded after the mixer is installed, as the test needs a clip that carries device data.
    auto clip = AudioClip::LoadSound("music_loop");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->DeviceData(), nullptr);
    EXPECT_NEAR(clip->Length(), 8.0f, 1e-3);

    auto* source = engine::Object::Create("Music")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetVolume(0.3f);
    source->Play();
    lmtest::RunFrames(1);
    // The voice is the first the device handed out.
    EXPECT_TRUE(device->MixerPlaying(0));
    source->Pause();
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());

    // A restart halts the old play; its end report must not stop the new one.
    source->Play();
    // Two frames give a late end report from the halted play time to arrive, so a report wrongly
    // matched to the new play would show up here.
    lmtest::RunFrames(2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(device->MixerPlaying(0));

    // The device ends the play: the report arrives on the next frame.
    device->Stop(0);
    // The stop went to the device behind the source's back, so the source still counts as playing
    // until a frame delivers the report.
    EXPECT_TRUE(source->IsPlaying());
    lmtest::RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());

    // More sources than the first allocation of channels: each gets its own.
    std::vector<AudioSource*> pool;
    for (int i = 0; i < 12; ++i) {
        auto* s = engine::Object::Create("Pool")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->Play();
        pool.push_back(s);
    }
    lmtest::RunFrames(1);
    // Voices start at 1 because the music source holds voice 0, even though its play has ended.
    for (int voice = 1; voice <= 12; ++voice) EXPECT_TRUE(device->MixerPlaying(voice)) << voice;
    // Destroying the object must halt its voice at once; no frame runs before the check below.
    for (auto* s : pool) engine::Object::DestroyImmediate(&s->GetObject());
    for (int voice = 1; voice <= 12; ++voice) EXPECT_FALSE(device->MixerPlaying(voice)) << voice;
}

TEST_F(AudioDevice, NoDeviceMeansSilence) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    // Closes whatever device an earlier step left, so that Start has to choose one again under the
    // changed environment.
    AudioSystem::Shutdown();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem::Start();
    // Put back before the first assertion that could end the test early, so later tests in this
    // process find the dummy driver again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(AudioSystem::IsSilent());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("no audio device"), std::string::npos);

    auto* source = engine::Object::Create("S")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::LoadSound("click"));
    source->Play();
    // The silent device still tracks play state, so game code that waits on a source behaves the
    // same without sound.
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
