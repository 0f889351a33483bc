/*
 * Subscribes to the widget in Start and keeps the listener id, which OnDestroy needs to
 * unsubscribe.
 */
#include "ui/audio/AudioPlayer.h"

#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "ui/audio/AudioManager.h"

namespace lm {

// With repeats disallowed, a clip that is still playing restarts on its own source instead of
// overlapping itself.
void AudioPlayer::Play() { AudioManager<AudioKeys::SoundClip>::Play(_clip, _volume, _pitch, false); }

void AudioPlayer::Play(bool) { Play(); }

void AudioPlayer::Start() {
    if (auto* button = GetObject().GetComponent<engine::Button>()) {
        _button = button;
        _listener = button->onClick().Add([this] { Play(); });
    } else if (auto* toggle = GetObject().GetComponent<engine::Toggle>()) {
        _toggle = toggle;
        _listener = toggle->onValueChanged().Add([this](bool active) { Play(active); });
    }
}

void AudioPlayer::OnDestroy() {
    // The listener captures this, so it must not outlive the component; the weak reference covers
    // a widget destroyed first.
    if (auto* button = _button.Get()) button->onClick().Remove(_listener);
    if (auto* toggle = _toggle.Get()) toggle->onValueChanged().Remove(_listener);
}

}  // namespace lm
