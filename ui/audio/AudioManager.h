#pragma once
// The process-wide audio service over an enumeration of sound clips T (the
// game's is AudioKeys::SoundClip): the music and sound switches kept in the
// preference store, one-shot sounds on the helper's pool of sources, the
// background music with its fades, and the app's pause and resume. All
// static, one set of state per T. Main thread only.
//
// The sound switch has no state of its own: sounds are on exactly when the
// pool's first source is not muted. The music plays at volume 0.3; switched
// off or paused it has volume 0 and is paused, so it resumes where it stopped.
// Music fades run on engine::audio::VolumeTween; each music operation kills
// the running music fade first.
//
// Missing pieces (no AudioManagerHelper, no pack, a pack shorter than T, an
// empty pool, a track outside the music list) are no-ops with a log line the
// first time each happens; Play then gives an empty sequence.

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VolumeTween.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "runtime/ApplicationPauseExecute.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "ui/audio/AudioManagerHelper.h"

namespace lm {

template <typename T>
class AudioManager {
public:
    using Clip = std::shared_ptr<engine::audio::AudioClip>;
    using FlagGetter = std::function<bool()>;
    using VolumeTweenPtr = std::shared_ptr<engine::audio::VolumeTween>;

    static constexpr const char* MUSIC_ENABLED_KEY = "music_enabled";
    static constexpr const char* SOUNDS_ENABLED_KEY = "sounds_enabled";
    static constexpr const char* TRACK_ID_KEY = "track_id";
    static constexpr float kMusicVolume = 0.3f;
    static constexpr float kMusicFadeInSeconds = 0.1f;
    static constexpr float kMusicFadeSeconds = 0.2f;
    static constexpr float kHideSoundSeconds = 1.0f;

    AudioManager() = delete;

    // Raised by ChangeTrack.
    static inline engine::Event<> OnChangedTrack;
    // With repeating allowed, a sound started again within this many seconds
    // restarts on the source that plays it instead of doubling.
    static inline float TimeToForceRestartRepeatingSound = 0.05f;

    // Once: the saved switches, else the getters' values (not saved); then
    // follows the app's pause and resume.
    static void Initialize(const FlagGetter& defaultMusicEnabledGetter, const FlagGetter& defaultSoundsEnabledGetter) {
        if (_isInitialized) return;
        _musicEnabled = engine::PlayerPrefs::HasKey(MUSIC_ENABLED_KEY)
                            ? PlayerPrefsExtensions::GetBool(MUSIC_ENABLED_KEY, false)
                            : Ask(defaultMusicEnabledGetter);
        SoundsEnabled(engine::PlayerPrefs::HasKey(SOUNDS_ENABLED_KEY)
                          ? PlayerPrefsExtensions::GetBool(SOUNDS_ENABLED_KEY, false)
                          : Ask(defaultSoundsEnabledGetter));
        _isInitialized = true;
        ApplicationPauseExecute::OnApplicationPauseEvent.Add([] { OnApplicationPause(true); });
        ApplicationPauseExecute::OnApplicationUnpauseEvent.Add([] { OnApplicationPause(false); });
    }

    // After a remote fetch: a switch that was never saved takes the getter's
    // value and saves it (the music is neither started nor stopped). A saved
    // value is never replaced by a remote default.
    static void OnFetchComplete(const FlagGetter& defaultMusicEnabledGetter,
                                const FlagGetter& defaultSoundsEnabledGetter) {
        bool saved = false;
        if (!engine::PlayerPrefs::HasKey(MUSIC_ENABLED_KEY)) {
            _musicEnabled = Ask(defaultMusicEnabledGetter);
            PlayerPrefsExtensions::SetBool(MUSIC_ENABLED_KEY, _musicEnabled);
            saved = true;
        }
        if (!engine::PlayerPrefs::HasKey(SOUNDS_ENABLED_KEY)) {
            const bool sounds = Ask(defaultSoundsEnabledGetter);
            SoundsEnabled(sounds);
            PlayerPrefsExtensions::SetBool(SOUNDS_ENABLED_KEY, sounds);
            saved = true;
        }
        if (saved) engine::PlayerPrefs::Save();
    }

    // Plays the pack's sound for the member; the sequence lasts as long as
    // the clip (pitch not counted), or is empty when nothing plays.
    static engine::Sequence Play(T clip, float volume, float pitch, bool allowRepeatingSounds) {
        return PlaySound(clip, volume, pitch, allowRepeatingSounds);
    }
    static engine::Sequence Play(const Clip& clip, float volume, float pitch, bool allowRepeatingSounds) {
        return PlaySoundNativeSource(clip, volume, pitch, true, allowRepeatingSounds);
    }
    static engine::Sequence PlaySound(T clip, float volume, float pitch, bool allowRepeatingSounds) {
        AudioManagerHelper* helper = Helper();
        if (!helper) return engine::Tweens::NewSequence();
        if (!helper->Pack()) {
            Missing("[AudioManager] the AudioManagerHelper has no audio pack; sounds are silent");
            return engine::Tweens::NewSequence();
        }
        const auto& sounds = helper->Pack()->OtherSounds();
        const auto index = static_cast<std::size_t>(clip);
        if (index >= sounds.size() || !sounds[index]) {
            Missing("[AudioManager] the audio pack has no sound number " + std::to_string(index));
            return engine::Tweens::NewSequence();
        }
        return PlaySoundNativeSource(sounds[index], volume, pitch, true, allowRepeatingSounds);
    }
    static engine::Sequence PlaySoundNativeSource(const Clip& clip, float volume, float pitch, bool force,
                                                  bool allowRepeatingSounds) {
        engine::Sequence sequence = engine::Tweens::NewSequence();
        if (!SoundsEnabled() || !clip) return sequence;
        if (_hideAndStopTween) _hideAndStopTween->Kill();
        _hideAndStopTween.reset();
        AudioManagerHelper* helper = Helper();
        if (!helper) return sequence;
        engine::audio::AudioSource* source = nullptr;
        for (std::size_t i = 0; i < helper->PoolSize() && !source; ++i) {
            engine::audio::AudioSource* s = helper->PoolSource(i);
            if (!s || s->Clip() != clip || !s->IsPlaying()) continue;
            if (allowRepeatingSounds) {
                if (s->Time() < TimeToForceRestartRepeatingSound) source = s;
            } else {
                if (!force) return sequence;
                source = s;
            }
        }
        if (!source) source = helper->GetSource();
        if (!source) {
            Missing("[AudioManager] the AudioManagerHelper has no one-shot source");
            return sequence;
        }
        source->SetVolume(volume);
        source->SetPitch(pitch);
        source->SetClip(clip);
        source->Stop();
        source->Play();
        sequence.AppendInterval(clip->Length());
        return sequence;
    }

    // The switches, saved and flushed at once (what the settings call).
    static void SetMusicEnabled(bool active) { SetMusicNative(active); }
    static void SetMusicNative(bool value) {
        if (value == _musicEnabled) return;
        _musicEnabled = value;
        UpdateMusic();
        SetMusicEnabledSave(value);
    }
    static void SetSoundsEnabled(bool value) {
        if (value == SoundsEnabled()) return;
        MutePool(!value);
        SetSoundsEnabledSave(value);
    }

    // The music flag; the writer switches the music without saving.
    static bool MusicEnabled() { return _musicEnabled; }
    static void MusicEnabled(bool value) {
        if (value == _musicEnabled) return;
        _musicEnabled = value;
        UpdateMusic();
    }
    // Whether the pool's first source is unmuted (false without a pool); the
    // writer mutes or unmutes the pool without saving.
    static bool SoundsEnabled() {
        AudioManagerHelper* helper = AudioManagerHelper::Instance();
        engine::audio::AudioSource* first = helper ? helper->PoolSource(0) : nullptr;
        return first && !first->Mute();
    }
    static void SoundsEnabled(bool value) {
        AudioManagerHelper* helper = Helper();
        if (!helper) return;
        engine::audio::AudioSource* first = helper->PoolSource(0);
        if (first && first->Mute() == !value) return;
        MutePool(!value);
    }

    // The saved switches. Reading one that was never saved gives the current
    // switch and stores nothing; writing saves and flushes the store.
    static bool MusicEnabledSave() { return Saved(MUSIC_ENABLED_KEY, _musicEnabled); }
    static void SetMusicEnabledSave(bool value) { Save(MUSIC_ENABLED_KEY, value); }
    static bool SoundsEnabledSave() { return Saved(SOUNDS_ENABLED_KEY, SoundsEnabled()); }
    static void SetSoundsEnabledSave(bool value) { Save(SOUNDS_ENABLED_KEY, value); }

    // The saved track number (0 when none); the writer saves and flushes.
    static int CurrentTrackId() { return engine::PlayerPrefs::GetInt(TRACK_ID_KEY, 0); }
    static void SetCurrentTrackId(int trackId) {
        engine::PlayerPrefs::SetInt(TRACK_ID_KEY, trackId);
        engine::PlayerPrefs::Save();
    }

    static bool IsInitialized() { return _isInitialized; }

    // The saved track on the music source (track 0 when the saved number is
    // not in the music list), then UpdateMusic.
    static void PlayMusic() {
        engine::audio::AudioSource* source = MusicSource();
        if (!source) return;
        int track = CurrentTrackId();
        if (!HasTrack(track)) {
            Missing("[AudioManager] the saved track " + std::to_string(track) +
                    " is not in the music list; track 0 plays");
            track = 0;
        }
        if (!HasTrack(track)) return;
        source->SetClip(MusicList()[static_cast<std::size_t>(track)]);
        UpdateMusic();
    }
    static void StartPlayBackgroundMusic() {
        engine::audio::AudioSource* source = MusicSource();
        if (source && !source->IsPlaying()) UpdateMusic();
    }
    static void UpdateMusic() {
        if (_musicEnabled)
            PlayBackgroundMusic();
        else
            StopBackgroundMusic();
    }
    // Fades the music in to 0.3 over 0.1 s, starting the source when the fade starts.
    static void PlayBackgroundMusic() {
        engine::audio::AudioSource* source = MusicSource();
        if (!source) return;
        KillMusicTween();
        engine::Weak<engine::audio::AudioSource> music(source);
        _fadingMusicTween = engine::audio::VolumeTween::Fade(*source, kMusicVolume, kMusicFadeInSeconds);
        _fadingMusicTween->OnStart([music] {
            if (auto* s = music.Get(); s && !s->IsPlaying()) s->Play();
        });
    }
    // At once: volume 0, paused.
    static void StopBackgroundMusic() {
        engine::audio::AudioSource* source = MusicSource();
        if (!source) return;
        KillMusicTween();
        source->SetVolume(0.0f);
        source->Pause();
    }
    static void StopAllBackgroundMusic() { StopBackgroundMusic(); }
    // A fade of the music's volume over 0.2 s; the source is neither started nor stopped.
    static void FadeBackgroundMusic(float volume) {
        engine::audio::AudioSource* source = MusicSource();
        if (!source) return;
        KillMusicTween();
        _fadingMusicTween = engine::audio::VolumeTween::Fade(*source, volume, kMusicFadeSeconds);
    }
    static void FadeAllBackgroundMusic(float volume) { FadeBackgroundMusic(volume); }
    // Saves the track and plays it; a track outside the music list changes nothing.
    static void ChangeTrack(int trackId) {
        if (!MusicSource()) return;
        if (!HasTrack(trackId)) {
            Missing("[AudioManager] ChangeTrack: no track " + std::to_string(trackId));
            return;
        }
        SetCurrentTrackId(trackId);
        PlayTrack(trackId);
        OnChangedTrack.Invoke();
    }
    // The track on the music source unless it is there already.
    static void PlayTrack(int trackId) {
        engine::audio::AudioSource* source = MusicSource();
        if (!source) return;
        if (!HasTrack(trackId)) {
            Missing("[AudioManager] PlayTrack: no track " + std::to_string(trackId));
            return;
        }
        const Clip& clip = MusicList()[static_cast<std::size_t>(trackId)];
        if (clip == source->Clip()) return;
        source->SetClip(clip);
        UpdateMusic();
    }
    // The music source looping, unmuted, at 0.3 and playing.
    static void ResetAudio() {
        engine::audio::AudioSource* source = MusicSource();
        if (!source) return;
        source->SetLoop(true);
        source->SetMute(false);
        source->SetVolume(kMusicVolume);
        source->UnPause();
        if (!source->IsPlaying()) source->Play();
    }

    // Fades every pool source from the first one's volume to 0, then stops
    // them all. The next sound played cancels it.
    static VolumeTweenPtr HideAndStopSource(float duration) {
        if (_hideAndStopTween) _hideAndStopTween->Kill();
        AudioManagerHelper* helper = Helper();
        if (!helper || !helper->PoolSource(0)) {
            if (helper) Missing("[AudioManager] the AudioManagerHelper has no one-shot source");
            _hideAndStopTween = engine::audio::VolumeTween::Custom(nullptr, 0.0f, 0.0f, nullptr);
            return _hideAndStopTween;
        }
        engine::Weak<AudioManagerHelper> owner(helper);
        auto each = [owner](const std::function<void(engine::audio::AudioSource&)>& fn) {
            if (AudioManagerHelper* h = owner.Get())
                for (std::size_t i = 0; i < h->PoolSize(); ++i)
                    if (engine::audio::AudioSource* s = h->PoolSource(i)) fn(*s);
        };
        _hideAndStopTween = engine::audio::VolumeTween::Custom(
            [owner] {
                AudioManagerHelper* h = owner.Get();
                engine::audio::AudioSource* first = h ? h->PoolSource(0) : nullptr;
                return first ? first->Volume() : 0.0f;
            },
            0.0f, duration, [each](float v) { each([v](engine::audio::AudioSource& s) { s.SetVolume(v); }); });
        _hideAndStopTween->OnComplete([each] { each([](engine::audio::AudioSource& s) { s.Stop(); }); });
        return _hideAndStopTween;
    }
    static VolumeTweenPtr HideSoundSource() { return HideAndStopSource(kHideSoundSeconds); }

    // Pause: the music stops. Resume: volume 0.3 at once, and the music plays
    // on when its switch is on (with it off the source stays paused).
    static void OnApplicationPause(bool pauseStatus) {
        if (!_isInitialized) return;
        if (pauseStatus) {
            StopBackgroundMusic();
            return;
        }
        if (engine::audio::AudioSource* source = MusicSource()) source->SetVolume(kMusicVolume);
        if (_musicEnabled) PlayBackgroundMusic();
    }

private:
    static bool Ask(const FlagGetter& getter) { return getter ? getter() : false; }

    static AudioManagerHelper* Helper() {
        AudioManagerHelper* helper = AudioManagerHelper::Instance();
        if (!helper) Missing("[AudioManager] no AudioManagerHelper; audio is off");
        return helper;
    }
    static engine::audio::AudioSource* MusicSource() {
        AudioManagerHelper* helper = Helper();
        if (!helper) return nullptr;
        engine::audio::AudioSource* source = helper->BackgroundMusicSource();
        if (!source) Missing("[AudioManager] the AudioManagerHelper has no music source");
        return source;
    }
    static const AudioPack::Clips& MusicList() {
        static const AudioPack::Clips none;
        AudioManagerHelper* helper = AudioManagerHelper::Instance();
        return helper && helper->Pack() ? helper->Pack()->Music() : none;
    }
    static bool HasTrack(int trackId) {
        const auto& list = MusicList();
        return trackId >= 0 && static_cast<std::size_t>(trackId) < list.size() &&
               list[static_cast<std::size_t>(trackId)] != nullptr;
    }
    static void MutePool(bool mute) {
        AudioManagerHelper* helper = Helper();
        if (!helper) return;
        for (std::size_t i = 0; i < helper->PoolSize(); ++i)
            if (engine::audio::AudioSource* s = helper->PoolSource(i)) s->SetMute(mute);
    }
    static void KillMusicTween() {
        if (_fadingMusicTween) _fadingMusicTween->Kill();
        _fadingMusicTween.reset();
    }
    static bool Saved(const char* key, bool current) {
        return engine::PlayerPrefs::HasKey(key) ? PlayerPrefsExtensions::GetBool(key, current) : current;
    }
    static void Save(const char* key, bool value) {
        PlayerPrefsExtensions::SetBool(key, value);
        engine::PlayerPrefs::Save();
    }
    // Logs a missing piece the first time it is met.
    static void Missing(const std::string& line) {
        if (_reported.insert(line).second) engine::Log::Warning("{}", line);
    }

    static inline bool _musicEnabled = false;
    static inline bool _isInitialized = false;
    static inline VolumeTweenPtr _fadingMusicTween;
    static inline VolumeTweenPtr _hideAndStopTween;
    static inline std::set<std::string> _reported;
};

}  // namespace lm
