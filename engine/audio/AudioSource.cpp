/*
 * Keeps each source's play state by clock arithmetic and passes every change on to a mixer voice
 * when it holds one. A play that does not loop ends when Refresh sees the clock pass the clip's
 * length or when the device reports the end, whichever comes first. The voice is taken at the
 * first play and kept until the source is destroyed or the device changes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace engine::audio {
namespace {
double Now() { return engine::Time::realtimeSinceStartup(); }
std::uint64_t NextPlayId() {
    // One counter serves all sources and starts at 1, so an id names a single play and the initial
    // _playId of 0 matches none.
    static std::uint64_t id = 0;
    return ++id;
}
}  // namespace

AudioSource::~AudioSource() {
    // HasDevice is asked first because Device() would start a device just to close a voice.
    if (_voice >= 0 && AudioSystem::HasDevice()) {
        AudioSystem::Device().CloseVoice(_voice);
        AudioSystem::Detach(_voice, this);
    }
}

void AudioSource::OnDestroy() {
    Stop();
    if (_voice >= 0) {
        AudioSystem::Device().CloseVoice(_voice);
        AudioSystem::Detach(_voice, this);
        _voice = -1;
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    if (_voice >= 0) AudioSystem::Device().SetVolume(_voice, _mute ? 0.0f : _volume);
}

bool AudioSource::EnsureVoice() {
    if (_voice >= 0) return true;
    _voice = AudioSystem::Device().OpenVoice();
    if (_voice < 0) return false;
    AudioSystem::Attach(_voice, this);
    ApplyVolume();
    return true;
}

void AudioSource::Play() {
    if (!_clip || IsDestroyed()) return;
    Refresh();
    if (_state == State::Paused) {
        UnPause();
        return;
    }
    // The new id makes a late end report from the previous play fail the match in DeviceEnded.
    _playId = NextPlayId();
    _playLoops = _loop;
    _startedAt = Now();
    _state = State::Playing;
    if (EnsureVoice()) AudioSystem::Device().Play(_voice, _clip->DeviceData(), _playLoops, _playId);
}

void AudioSource::Stop() {
    if (_state == State::Stopped) return;
    _state = State::Stopped;
    if (_voice >= 0) AudioSystem::Device().Stop(_voice);
}

void AudioSource::Pause() {
    Refresh();
    if (_state != State::Playing) return;
    // Time() has to be read before the state changes, since in Paused it returns the old
    // _pausedAt.
    _pausedAt = Time();
    _state = State::Paused;
    if (_voice >= 0) AudioSystem::Device().Pause(_voice);
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    // Paused at 3 s and resumed at clock 50, the start becomes 47, so the position goes on from 3.
    _startedAt = Now() - _pausedAt;
    _state = State::Playing;
    if (_voice >= 0) AudioSystem::Device().Resume(_voice);
}

void AudioSource::Refresh() const {
    if (_state != State::Playing || _playLoops || !_clip) return;
    if (Now() - _startedAt >= _clip->Length()) _state = State::Stopped;
}

bool AudioSource::IsPlaying() const {
    Refresh();
    return _state == State::Playing;
}

bool AudioSource::IsPaused() const { return _state == State::Paused; }

float AudioSource::Time() const {
    Refresh();
    switch (_state) {
        case State::Stopped:
            return 0.0f;
        case State::Paused:
            return _pausedAt;
        case State::Playing:
            break;
    }
    const double elapsed = Now() - _startedAt;
    const double length = _clip ? _clip->Length() : 0.0;
    if (length <= 0.0) return 0.0f;
    // A looping 2.5 s clip is at 1.0 after 6 s.
    return static_cast<float>(_playLoops ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

void AudioSource::DeviceEnded(std::uint64_t playId) {
    if (playId == _playId && _state == State::Playing) _state = State::Stopped;
}

}  // namespace engine::audio
