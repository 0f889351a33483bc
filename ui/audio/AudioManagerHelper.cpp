/*
 * Builds the audio object and hands out its one-shot sources in turn. The template callback
 * creates the child sources, gives them to the helper, then loads the pack; if that load fails,
 * the pack is null but the sources are still there.
 */
#include "ui/audio/AudioManagerHelper.h"

#include <string>

#include "engine/templates/TemplateRegistry.h"

namespace lm {

using engine::audio::AudioSource;

void AudioManagerHelper::RegisterTemplate() {
    engine::templates::TemplateRegistry::Register(kTemplateName, [](engine::Object& root) {
        auto* helper = root.AddComponent<AudioManagerHelper>();
        std::vector<AudioSource*> pool;
        for (int i = 0; i < kPoolSize; ++i)
            pool.push_back(engine::Object::Create("OneShot_" + std::to_string(i), &root)->AddComponent<AudioSource>());
        auto* music = engine::Object::Create("Music", &root)->AddComponent<AudioSource>();
        music->SetLoop(true);
        helper->SetSources(pool, music);
        helper->SetAudioPack(AudioPack::Load());
    });
}

void AudioManagerHelper::SetSources(const std::vector<AudioSource*>& oneShot, AudioSource* backgroundMusic) {
    _sourcesOneSound.assign(oneShot.begin(), oneShot.end());
    _sourceBackgroundMusic = backgroundMusic;
}

AudioSource* AudioManagerHelper::GetSource() {
    if (_sourcesOneSound.empty()) return nullptr;
    // Turns 0 to 5 on four sources give 0, 1, 2, 3, 0, 1. A busy source is not skipped, so a fifth
    // overlapping sound takes over the first.
    AudioSource* source = _sourcesOneSound[_soundIndex % _sourcesOneSound.size()].Get();
    ++_soundIndex;
    return source;
}

void AudioManagerHelper::Awake() {
    if (_instance) return;
    _instance = this;
    if (!GetObject().Parent()) GetObject().DontDestroyOnLoad();
}

void AudioManagerHelper::OnDestroy() {
    // A later helper that never became the instance must leave the first one registered.
    if (_instance.Get() == this) _instance.Reset();
}

}  // namespace lm
