#pragma once
// Where sound goes: the SDL_mixer device, or the silent device used headless
// and whenever no audio device opens. A voice is one mixer channel, owned by
// one audio source. Play positions are kept by the sources on the engine's
// clock, so both devices behave the same to the game.

#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual bool IsSilent() const = 0;
    virtual std::string Name() const = 0;

    // The device's form of a clip file, or nullptr (silent device, or a file
    // the mixer cannot read: then *error says why).
    virtual std::shared_ptr<void> LoadClip(const std::string& path, std::string* error) = 0;

    // A voice for a source, or -1 when none is left (the source then plays silently).
    virtual int OpenVoice() = 0;
    virtual void CloseVoice(int voice) = 0;
    // Starts a clip from its beginning; playId identifies this play in the
    // end report (AudioSystem::VoiceEnded), which arrives on the main thread.
    virtual void Play(int voice, const std::shared_ptr<void>& clip, bool loop, std::uint64_t playId) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;  // 0..1
};

// Plays nothing; voices are plain numbers.
class SilentAudioDevice : public IAudioDevice {
public:
    bool IsSilent() const override { return true; }
    std::string Name() const override { return "silent"; }
    std::shared_ptr<void> LoadClip(const std::string&, std::string*) override { return nullptr; }
    int OpenVoice() override { return _next++; }
    void CloseVoice(int) override {}
    void Play(int, const std::shared_ptr<void>&, bool, std::uint64_t) override {}
    void Stop(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void SetVolume(int, float) override {}

private:
    int _next = 0;
};

}  // namespace engine::audio
