#pragma once
// A sound source on an object: one clip at a time, played once or looped,
// with volume (0..1), a mute flag and a pitch that is kept but not applied
// (SDL_mixer has none). SDL_mixer has no play position either, so the source
// keeps it on the engine's real-time clock (Time::realtimeSinceStartup):
// positions, ends and loops follow the clock, on the mixer and on the silent
// device alike. A source stops when it is disabled or destroyed.
//
// Play() restarts a playing source from the beginning and resumes a paused
// one where it stopped; UnPause() only resumes. The loop flag is taken when a
// play starts. Giving a source another clip stops it.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace engine::audio {

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch) { _pitch = pitch; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();

    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip: 0 when stopped, held while paused, wrapped when looping.
    float Time() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override;

    // From AudioSystem.
    void DeviceEnded(std::uint64_t playId);
    void DeviceChanged() { _voice = -1; }

private:
    enum class State { Stopped, Playing, Paused };
    void Refresh() const;  // ends a finished play
    void ApplyVolume();
    bool EnsureVoice();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _mute = false;
    float _pitch = 1.0f;
    bool _loop = false;

    int _voice = -1;
    std::uint64_t _playId = 0;
    mutable State _state = State::Stopped;
    bool _playLoops = false;   // the loop flag of the current play
    double _startedAt = 0.0;   // clock time at which the current play was at position 0
    float _pausedAt = 0.0f;
};

}  // namespace engine::audio
