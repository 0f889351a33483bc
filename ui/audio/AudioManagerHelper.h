#pragma once
// The scene side of the audio manager: the audio pack, a pool of one-shot
// sources taken in turn, and the music source. One per process: the first
// helper that wakes becomes Instance and survives scene loads; a later one
// does not replace it.
//
// Template "AudioManagerHelper" (RegisterTemplate): the helper on the root,
// the pool sources "OneShot_0" to "OneShot_3" and the looping music source
// "Music" as its children, and the pack "AudioPack".

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "ui/audio/AudioPack.h"

namespace lm {

class AudioManagerHelper : public engine::Component {
public:
    static constexpr const char* kTemplateName = "AudioManagerHelper";
    static constexpr int kPoolSize = 4;

    static void RegisterTemplate();
    // The process's helper, or nullptr.
    static AudioManagerHelper* Instance() { return _instance.Get(); }

    // Template values.
    void SetAudioPack(std::shared_ptr<AudioPack> pack) { _audioPack = std::move(pack); }
    void SetSources(const std::vector<engine::audio::AudioSource*>& oneShot,
                    engine::audio::AudioSource* backgroundMusic);

    const std::shared_ptr<AudioPack>& Pack() const { return _audioPack; }
    std::size_t PoolSize() const { return _sourcesOneSound.size(); }
    // The pool source at i, or nullptr when it is gone or i is outside the pool.
    engine::audio::AudioSource* PoolSource(std::size_t i) const {
        return i < _sourcesOneSound.size() ? _sourcesOneSound[i].Get() : nullptr;
    }
    engine::audio::AudioSource* BackgroundMusicSource() const { return _sourceBackgroundMusic.Get(); }

    // The pool source at the turn index modulo the pool size; the index moves
    // on. nullptr for an empty pool.
    engine::audio::AudioSource* GetSource();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Weak<AudioManagerHelper> _instance;
    std::shared_ptr<AudioPack> _audioPack;
    std::vector<engine::Weak<engine::audio::AudioSource>> _sourcesOneSound;
    engine::Weak<engine::audio::AudioSource> _sourceBackgroundMusic;
    std::size_t _soundIndex = 0;
};

}  // namespace lm
