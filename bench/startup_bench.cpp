// The program's start as a player meets it: each run starts the built
// program headless on a fresh copy of a warm data folder (the tutorial done,
// outside the consent region) and ends it as soon as the main menu's play
// button takes taps. The figure is the whole run's wall time, from the spawn
// to the exit, copying the folder excluded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "WarmDataFolder.h"

namespace {

void BM_StartToMenu(benchmark::State& state) {
    std::string error;
    const bench::WarmDataFolder* warm = bench::WarmDataFolder::Get(error);
    if (!warm) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        const std::string data = warm->FreshCopy();
        const auto start = std::chrono::steady_clock::now();
        const int code = warm->RunToMenu(data);
        const auto end = std::chrono::steady_clock::now();
        if (code != 0) {
            const std::string why = "the run ended with " + std::to_string(code) + ": " + warm->LastErrors();
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_StartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
