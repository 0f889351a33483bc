/*
 * Owns the one audio device and a map from voice number to the source holding it. Device() starts
 * a device on demand, sources register through Attach and Detach, and an end report is looked up
 * by voice and handed to the source, which checks the play id. Replacing or closing the device
 * first makes the registered sources forget their voices, because the numbers belong to that
 * device alone.
 */
#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Weak.h"

namespace engine::audio {
namespace {
// Kept outside State so that it can still be read after State is destroyed; HasDevice tests it
// before it touches S().
bool g_stateGone = false;  // set when the process's statics go away
struct State {
    ~State() { g_stateGone = true; }
    std::unique_ptr<IAudioDevice> device;
    std::map<int, Weak<AudioSource>> voices;
};
State& S() {
    static State s;
    return s;
}
bool Headless() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}
}  // namespace

void AudioSystem::Start() {
    if (S().device) return;
    if (Headless()) {
        UseDevice(std::make_unique<SilentAudioDevice>());
        return;
    }
    std::string error;
    if (auto mixer = SdlMixerDevice::Open(&error)) {
        Log::Info("[Audio] playing through {}", mixer->Name());
        UseDevice(std::move(mixer));
        return;
    }
    Log::Warning("[Audio] no audio device opened ({}); sound is off", error);
    UseDevice(std::make_unique<SilentAudioDevice>());
}

IAudioDevice& AudioSystem::Device() {
    if (!S().device) Start();
    return *S().device;
}

bool AudioSystem::IsSilent() { return Device().IsSilent(); }

bool AudioSystem::HasDevice() { return !g_stateGone && S().device != nullptr; }

void AudioSystem::UseDevice(std::unique_ptr<IAudioDevice> device) {
    auto voices = std::move(S().voices);
    S().voices.clear();
    for (auto& [voice, w] : voices)
        if (AudioSource* s = w.Get()) s->DeviceChanged();
    S().device.reset();
    S().device = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

void AudioSystem::Shutdown() {
    if (!S().device) return;
    auto voices = std::move(S().voices);
    S().voices.clear();
    for (auto& [voice, w] : voices)
        if (AudioSource* s = w.Get()) s->DeviceChanged();
    S().device.reset();
}

void AudioSystem::VoiceEnded(int voice, std::uint64_t playId) {
    auto it = S().voices.find(voice);
    // A posted report can arrive after its voice was closed, and is then dropped.
    if (it == S().voices.end()) return;
    if (AudioSource* s = it->second.Get()) s->DeviceEnded(playId);
}

void AudioSystem::Attach(int voice, AudioSource* source) { S().voices[voice] = Weak<AudioSource>(source); }

void AudioSystem::Detach(int voice, AudioSource* source) {
    auto it = S().voices.find(voice);
    // A number now registered to another live source is left alone; an entry whose source is gone
    // may be erased by anyone.
    if (it != S().voices.end() && (it->second.Get() == source || !it->second.Alive())) S().voices.erase(it);
}

}  // namespace engine::audio
