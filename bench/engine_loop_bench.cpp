// The engine's frame loop and main-thread queue under load.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/App.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/native/InstanceSocket.h"
#include "engine/routine/Routine.h"

namespace {
struct Spinner : engine::Component {
    int updates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { benchmark::DoNotOptimize(updates); }
};

engine::Routine Ticking(int* counter) {
    for (;;) {
        ++*counter;
        engine::NextFrame next;
        co_await next;
    }
}

engine::Routine Waiting(int* counter) {
    for (;;) {
        ++*counter;
        engine::WaitForSeconds wait{0.05f};
        co_await wait;
    }
}

// One frame with 1,000 active components (100 roots of 10 children) and
// 1,000 running routines on 100 hosts, half stepping every frame, half
// waiting on scaled time.
void BM_FrameWith1000ComponentsAnd1000Routines(benchmark::State& state) {
    engine::Time::SetDriven(true);
    int counter = 0;
    for (int r = 0; r < 100; ++r) {
        auto* root = engine::Object::Create("Root" + std::to_string(r));
        for (int c = 0; c < 10; ++c) engine::Object::Create("Child" + std::to_string(c), root)->AddComponent<Spinner>();
        auto* host = root->AddComponent<engine::RoutineHost>();
        for (int i = 0; i < 10; ++i) host->StartRoutine(i % 2 ? Ticking(&counter) : Waiting(&counter));
    }
    engine::App::RunFrame(1.0f / 60.0f);  // every Start out of the way
    for (auto _ : state) engine::App::RunFrame(1.0f / 60.0f);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations());
    engine::App::Shutdown();
}
BENCHMARK(BM_FrameWith1000ComponentsAnd1000Routines)->Unit(benchmark::kMicrosecond);

// Draining 10,000 actions posted before the drain.
void BM_Drain10000PostedActions(benchmark::State& state) {
    int sink = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10000; ++i) engine::MainThreadQueue::Post([&sink] { ++sink; });
        state.ResumeTiming();
        engine::MainThreadQueue::Drain();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Drain10000PostedActions)->Unit(benchmark::kMicrosecond);

// An idle frame of a windowed game that listens for a second start: the
// listener is looked at and nobody is waiting.
void BM_IdleFrameListeningForASecondStart(benchmark::State& state) {
    char folder[] = "/tmp/lm-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        auto claim = engine::native::InstanceSocket::Start(folder, "");
        if (!claim.socket) {
            state.SkipWithError("the socket did not listen");
        } else {
            for (auto _ : state) engine::App::RunFrame(1.0f / 60.0f);
        }
    }
    engine::App::Shutdown();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_IdleFrameListeningForASecondStart)->Unit(benchmark::kMicrosecond);
}  // namespace
