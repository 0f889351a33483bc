// 10,000 running tweens advanced by one frame of the frame loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace {

// Measures one frame of the loop while 10,000 tweens are live, first as separate tweens and then
// grouped into sequences. Each tween reads and writes its own float in a vector through captured
// raw pointers, so the vector is sized up front and must not grow while tweens live. One untimed
// frame precedes the measured ones, and both benchmarks kill their tweens before the vector goes
// out of scope.
void BM_AdvanceRunningTweensOneFrame(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    engine::Time::SetDriven(true);
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        // The durations are staggered: 1.0 for i = 0, 1.001 for i = 1, up to 10.999 for i = 9999.
        engine::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.001f * static_cast<float>(i))
            .SetLoops(engine::kEndless, engine::LoopType::Yoyo);
    }
    engine::App::RunFrame(1.0f / 60.0f);  // every tween has started
    for (auto _ : state) {
        engine::App::RunFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(count));
    // The tweens loop endlessly and point into values, so they must be gone before it is destroyed
    // on return.
    engine::Tweens::KillAll();
    engine::App::Shutdown();
}
BENCHMARK(BM_AdvanceRunningTweensOneFrame)->Arg(10000);

// The same tweens inside 1,000 sequences of ten.
void BM_AdvanceSequencesOneFrame(benchmark::State& state) {
    engine::Time::SetDriven(true);
    std::vector<float> values(10000, 0.0f);
    for (std::size_t s = 0; s < 1000; ++s) {
        auto seq = engine::Tweens::NewSequence();
        for (std::size_t i = 0; i < 10; ++i) {
            // Every sequence owns ten neighbouring floats: s = 999, i = 9 gives the last index,
            // 9999.
            float* v = &values[s * 10 + i];
            seq.Append(engine::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.1f));
        }
        seq.SetLoops(engine::kEndless);
    }
    engine::App::RunFrame(1.0f / 60.0f);
    for (auto _ : state) {
        engine::App::RunFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
    engine::Tweens::KillAll();
    engine::App::Shutdown();
}
BENCHMARK(BM_AdvanceSequencesOneFrame);

}  // namespace
