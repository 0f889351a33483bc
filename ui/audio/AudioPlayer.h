#pragma once
// Gives a button or a toggle on its object its click sound: when it starts it
// adds Play() to the button's click, or else to the toggle's value change,
// and takes it off again when destroyed. Clip, volume and pitch are template
// values.

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "ui/audio/AudioKeys.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace lm {

class AudioPlayer : public engine::Component {
public:
    AudioPlayer() = default;
    explicit AudioPlayer(AudioKeys::SoundClip clip, float volume = 1.0f, float pitch = 1.0f)
        : _clip(clip), _volume(volume), _pitch(pitch) {}

    AudioKeys::SoundClip Clip() const { return _clip; }
    void SetClip(AudioKeys::SoundClip clip) { _clip = clip; }
    void SetVolume(float volume) { _volume = volume; }
    void SetPitch(float pitch) { _pitch = pitch; }

    void Play();
    // The toggle's form: the value plays no part.
    void Play(bool active);

    void Start() override;
    void OnDestroy() override;

private:
    AudioKeys::SoundClip _clip = AudioKeys::SoundClip::Tap;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    engine::Weak<engine::Button> _button;
    engine::Weak<engine::Toggle> _toggle;
    std::uint64_t _listener = 0;
};

}  // namespace lm
