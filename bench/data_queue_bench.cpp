// The load/save queue dispatching 10,000 small text loads of distinct paths
// against an in-memory file provider that answers through the main-thread
// queue, as the real one does: queueing, one pass per end, the callbacks.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "data/DM.h"
#include "engine/core/App.h"
#include "engine/core/MainThreadQueue.h"

namespace {

// Stands in for the disk: a known path answers with its text, an unknown one with nullopt.
class InMemoryFiles : public lm::FileProvider {
public:
    std::unordered_map<std::string, std::string> files;
    void LoadStringAsync(const std::string& path, lm::OnStringLoaded onLoaded) override {
        auto it = files.find(path);
        lm::TaskText text = it == files.end() ? std::nullopt : lm::TaskText(it->second);
        // The answer is posted, not called here, so onLoaded runs during a later drain and not
        // inside the queue's own request. The lambda is mutable because it moves its captured text
        // out.
        engine::MainThreadQueue::Post(
            [onLoaded = std::move(onLoaded), text = std::move(text)]() mutable { onLoaded(std::move(text)); });
    }
};

// Orders count loads per iteration with priorities cycling through 0 to 6, then drains until the
// main-thread queue is empty. Draining repeats because answers can lead to further posts.
// Providers and paths are set up before timing, so building the strings is not measured.
void BM_QueueDispatchesSmallLoads(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    lm::DM::Initialize();
    auto files = std::make_shared<InMemoryFiles>();
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back("LocalContainer/Saves/levels/s/l_" + std::to_string(i) + ".dat");
        files->files[paths.back()] = "{\"key\":" + std::to_string(i) + "}";
    }
    lm::DM::SetFiles(files);
    auto& queue = *lm::DM::OrderTask();
    // Counts only loads that brought text, so a missing file fails the check below just as a lost
    // callback does. With 10,000 loads, three iterations must reach 30,000.
    std::int64_t answered = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            queue
                .GetOrderTaskBuilder<lm::TaskText>(lm::OrderTaskProvider::Files, lm::OrderTaskResultDataType::String,
                                                   paths[static_cast<std::size_t>(i)], i % 7)
                .SetCallback([&answered](lm::TaskText t) { answered += t ? 1 : 0; })
                .BuildAndOrder();
        while (!engine::MainThreadQueue::Empty()) engine::MainThreadQueue::Drain();
    }
    if (answered != static_cast<std::int64_t>(state.iterations()) * count)
        state.SkipWithError("a load went unanswered");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
    engine::App::Shutdown();
}
BENCHMARK(BM_QueueDispatchesSmallLoads)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
