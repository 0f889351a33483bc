#pragma once
// The SDL_mixer device: 44.1 kHz stereo, one mixer channel per voice. The
// mixer reports finished channels on its audio thread; the report is posted
// to the main-thread queue and reaches AudioSystem::VoiceEnded there.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class SdlMixerDevice : public IAudioDevice {
public:
    static constexpr int kMaxVoices = 64;

    // Opens the audio subsystem and the mixer; nullptr (and *error) when no device opens.
    static std::unique_ptr<SdlMixerDevice> Open(std::string* error);
    ~SdlMixerDevice() override;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    bool IsSilent() const override { return false; }
    std::string Name() const override;
    std::shared_ptr<void> LoadClip(const std::string& path, std::string* error) override;
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Play(int voice, const std::shared_ptr<void>& clip, bool loop, std::uint64_t playId) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;

    // Test aid: whether the mixer is playing the voice now.
    bool MixerPlaying(int voice) const;

private:
    SdlMixerDevice() = default;
    bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(_used.size()) && _used[voice]; }
    std::vector<bool> _used;
    std::string _driver;
};

}  // namespace engine::audio
