// Drawing headless at 540 x 960 in software: full frames of the demo and of
// the board scene, frames where one text changes or one image moves, and an
// idle frame of the loop that finds nothing changed and draws nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BoardBenchScene.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"

namespace {

// Loads the scene, runs its first frame and draws it once, so the caches are
// warm. The build folder's assets link sits next to the bench folder.
std::unique_ptr<engine::render::Renderer> Setup(const char* scene) {
    static bool done = false;
    if (!done) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        const auto data = std::filesystem::temp_directory_path() / "lettermaze-bench";
        engine::AppFolders::Configure(data.string(), engine::AppFolders::ProgramDir() + "/../assets");
        engine::Time::SetDriven(true);
        engine::render::Renderer::InstallServices();
        engine::render::DemoScene::Register();
        bench::BoardBenchScene::Register();
        done = true;
    }
    auto r = engine::render::Renderer::CreateHeadless(540, 960);
    engine::SceneManager::Load(scene);
    engine::App::RunFrame(1.0f / 60.0f);
    r->RenderFrame();
    return r;
}

template <typename T>
T* Find(const char* path) {
    engine::Object* o = engine::SceneManager::FindObject(path);
    return o ? o->GetComponent<T>() : nullptr;
}

void FullFrame(benchmark::State& state, const char* scene) {
    auto r = Setup(scene);
    for (auto _ : state) r->RenderFrame();
}
void BM_FullFrameDemo(benchmark::State& state) { FullFrame(state, engine::render::DemoScene::kName); }
void BM_FullFrameBoard(benchmark::State& state) { FullFrame(state, bench::BoardBenchScene::kName); }
BENCHMARK(BM_FullFrameDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrameBoard)->Unit(benchmark::kMillisecond);

void IdleFrame(benchmark::State& state, const char* scene) {
    auto r = Setup(scene);
    for (auto _ : state) {
        engine::App::RunFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(r->RenderIfChanged());
    }
}
void BM_IdleFrameDemo(benchmark::State& state) { IdleFrame(state, engine::render::DemoScene::kName); }
void BM_IdleFrameBoard(benchmark::State& state) { IdleFrame(state, bench::BoardBenchScene::kName); }
BENCHMARK(BM_IdleFrameDemo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameBoard)->Unit(benchmark::kMicrosecond);

// A text that changes every frame: layout, a new run texture, a draw.
void ChangingText(benchmark::State& state, const char* scene, const char* path, const std::string& prefix) {
    auto r = Setup(scene);
    auto* text = Find<engine::Text>(path);
    if (!text) {
        state.SkipWithError("no such text");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        text->SetText(prefix + std::to_string(++n % 1000));
        engine::App::RunFrame(1.0f / 60.0f);
        r->RenderIfChanged();
    }
}
void BM_OneTextChangedDemo(benchmark::State& state) {
    ChangingText(state, engine::render::DemoScene::kName, "Canvas/Counter", "Taps: ");
}
void BM_OneTextChangedBoard(benchmark::State& state) {
    ChangingText(state, bench::BoardBenchScene::kName, "Canvas/TopBar/Coins/Amount", "");
}
BENCHMARK(BM_OneTextChangedDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneTextChangedBoard)->Unit(benchmark::kMillisecond);

// The highlighter slides along its row, a pixel a frame and back.
void BM_OneImageMovedBoard(benchmark::State& state) {
    auto r = Setup(bench::BoardBenchScene::kName);
    auto* rt = Find<engine::RectTransform>("Canvas/Board/Highlighter");
    if (!rt) {
        state.SkipWithError("no highlighter");
        return;
    }
    const engine::Vec2 start = rt->anchoredPosition();
    int n = 0;
    for (auto _ : state) {
        rt->SetAnchoredPosition({start.x + static_cast<float>(2 * (++n % 200)), start.y});
        engine::App::RunFrame(1.0f / 60.0f);
        r->RenderIfChanged();
    }
}
BENCHMARK(BM_OneImageMovedBoard)->Unit(benchmark::kMillisecond);

}  // namespace
