#pragma once
// The clips of the game's audio: the music tracks and the one-shot sounds.
//
// Asset: resource "AudioPack" (assets/Resources/AudioPack.json),
//   {"_music": ["music_loop"], "_otherSounds": ["click", "win", ...]}
// naming clips under assets/Sounds/ (AudioClip::LoadSound). A clip that
// cannot be loaded keeps its place in the list as nullptr (with a log line),
// so the lists stay indexed by track number and by sound-clip member.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/json/Json.h"

namespace lm {

class AudioPack {
public:
    using Clips = std::vector<std::shared_ptr<engine::audio::AudioClip>>;
    static constexpr const char* kResourceName = "AudioPack";

    AudioPack(Clips music, Clips otherSounds) : _music(std::move(music)), _otherSounds(std::move(otherSounds)) {}

    // The asset with its clips loaded; nullptr with a log line when the asset
    // is missing or not of this shape.
    static std::shared_ptr<AudioPack> Load(const std::string& resourceName = kResourceName);
    static std::shared_ptr<AudioPack> FromJson(const engine::Json& j, const std::string& nameForLogs);

    const Clips& Music() const { return _music; }
    const Clips& OtherSounds() const { return _otherSounds; }

private:
    Clips _music;
    Clips _otherSounds;
};

}  // namespace lm
