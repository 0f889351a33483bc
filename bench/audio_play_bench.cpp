// One sound played through the audio manager on the silent device, as on
// every letter of a swipe: the pool search, the source restart and the
// sequence of the clip's length.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioManagerHelper.h"

namespace {

using Audio = lm::AudioManager<lm::AudioKeys::SoundClip>;

void BM_PlayOneSound(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Time::SetDriven(true);
    lm::AudioPack::Clips music, sounds;
    for (int i = 0; i < 8; ++i) sounds.push_back(engine::audio::AudioClip::Silent("sound", 0.2f));
    auto* root = engine::Object::Create("AudioManagerHelper");
    auto* helper = root->AddComponent<lm::AudioManagerHelper>();
    std::vector<engine::audio::AudioSource*> pool;
    for (int i = 0; i < lm::AudioManagerHelper::kPoolSize; ++i)
        pool.push_back(engine::Object::Create("OneShot", root)->AddComponent<engine::audio::AudioSource>());
    helper->SetSources(pool, engine::Object::Create("Music", root)->AddComponent<engine::audio::AudioSource>());
    helper->SetAudioPack(std::make_shared<lm::AudioPack>(music, sounds));
    int frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Audio::Play(lm::AudioKeys::SoundClip::SelectLetter, 1.0f, 1.0f, false));
        // The sequences end on later frames, as in play.
        if (++frame % 8 == 0) {
            state.PauseTiming();
            engine::App::RunFrame(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
    engine::Tweens::KillAll();
    engine::App::Shutdown();
}
BENCHMARK(BM_PlayOneSound);

}  // namespace
