/*
 * Maps voices one to one onto SDL_mixer channels and reports finished channels back to the
 * sources. _used marks the channels that are taken and has to stay as long as the mixer's channel
 * list. Play stores the play id in g_playIds, the finished callback reads it on whatever thread it
 * runs, and the posted report carries it to AudioSystem::VoiceEnded.
 */
#include "engine/audio/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "engine/audio/AudioSystem.h"
#include "engine/core/MainThreadQueue.h"

namespace engine::audio {
namespace {
// The play each channel is on, read by the mixer's finished callback.
std::array<std::atomic<std::uint64_t>, SdlMixerDevice::kMaxVoices> g_playIds{};

// Runs on the audio thread (or inside Mix_HaltChannel): only posts.
void ChannelFinished(int channel) {
    if (channel < 0 || channel >= SdlMixerDevice::kMaxVoices) return;
    // The id is read now and copied into the report, since the channel may be on another play by
    // the time the queue runs.
    const std::uint64_t playId = g_playIds[static_cast<std::size_t>(channel)].load();
    MainThreadQueue::Post([channel, playId] { AudioSystem::VoiceEnded(channel, playId); });
}
}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        // Undoes the successful init above, as SDL counts the inits of each subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto device = std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice());
    const char* driver = SDL_GetCurrentAudioDriver();
    device->_driver = driver ? driver : "?";
    Mix_AllocateChannels(8);
    device->_used.assign(8, false);
    Mix_ChannelFinished(&ChannelFinished);
    return device;
}

SdlMixerDevice::~SdlMixerDevice() {
    // Unhooked first, so that the halt below posts no reports.
    Mix_ChannelFinished(nullptr);
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return;  // SDL_Quit already closed the device
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerDevice::Name() const { return "SDL_mixer (" + _driver + ")"; }

std::shared_ptr<void> SdlMixerDevice::LoadClip(const std::string& path, std::string* error) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return nullptr;
    }
    // The custom deleter restores the type, so the chunk is freed through the mixer when the last
    // holder lets go.
    return std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
}

int SdlMixerDevice::OpenVoice() {
    auto free = std::find(_used.begin(), _used.end(), false);
    if (free == _used.end()) {
        const int count = static_cast<int>(_used.size());
        if (count >= kMaxVoices) return -1;
        // Doubles from 8 to 16, 32 and 64; with all 64 taken the caller gets -1.
        const int grown = std::min(kMaxVoices, count * 2);
        Mix_AllocateChannels(grown);
        _used.resize(static_cast<std::size_t>(grown), false);
        // The resize invalidated the iterator, so it is set anew to the first added channel, such
        // as 8 after growing from 8.
        free = _used.begin() + count;
    }
    *free = true;
    const int voice = static_cast<int>(free - _used.begin());
    // A reused channel would otherwise keep the volume of its last holder.
    Mix_Volume(voice, MIX_MAX_VOLUME);
    return voice;
}

void SdlMixerDevice::CloseVoice(int voice) {
    if (!Valid(voice)) return;
    Mix_HaltChannel(voice);
    _used[static_cast<std::size_t>(voice)] = false;
}

void SdlMixerDevice::Play(int voice, const std::shared_ptr<void>& clip, bool loop, std::uint64_t playId) {
    if (!Valid(voice)) return;
    // The halt reports the previous play (with its own id) before the new id is set.
    Mix_HaltChannel(voice);
    g_playIds[static_cast<std::size_t>(voice)].store(playId);
    // Without device data the voice just stays halted while the source's clock runs on.
    if (!clip) return;
    Mix_PlayChannel(voice, static_cast<Mix_Chunk*>(clip.get()), loop ? -1 : 0);
}

void SdlMixerDevice::Stop(int voice) {
    if (Valid(voice)) Mix_HaltChannel(voice);
}
void SdlMixerDevice::Pause(int voice) {
    if (Valid(voice)) Mix_Pause(voice);
}
void SdlMixerDevice::Resume(int voice) {
    if (Valid(voice)) Mix_Resume(voice);
}
void SdlMixerDevice::SetVolume(int voice, float volume) {
    if (!Valid(voice)) return;
    // The added half rounds to the nearest step: 0.7 of 128 is 89.6 and becomes 90.
    Mix_Volume(voice, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}
bool SdlMixerDevice::MixerPlaying(int voice) const { return Valid(voice) && Mix_Playing(voice) != 0; }

}  // namespace engine::audio
