// Drawing the demo scene headless: a full frame, and an idle frame of the
// loop that finds nothing changed and draws nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/canvas/graphics/Text.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"

namespace {

// The build folder's assets link sits next to the bench folder.
std::unique_ptr<engine::render::Renderer> Setup() {
    static bool done = false;
    if (!done) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        const auto data = std::filesystem::temp_directory_path() / "lettermaze-bench";
        engine::AppFolders::Configure(data.string(), engine::AppFolders::ProgramDir() + "/../assets");
        engine::Time::SetDriven(true);
        engine::render::Renderer::InstallServices();
        engine::render::DemoScene::Register();
        engine::SceneManager::Load(engine::render::DemoScene::kName);
        done = true;
    }
    auto r = engine::render::Renderer::CreateHeadless(540, 960);
    engine::App::RunFrame(1.0f / 60.0f);
    r->RenderFrame();  // fills the glyph cache
    return r;
}

void BM_DrawDemoFrame(benchmark::State& state) {
    auto r = Setup();
    for (auto _ : state) r->RenderFrame();
}
BENCHMARK(BM_DrawDemoFrame)->Unit(benchmark::kMillisecond);

void BM_IdleFrameDrawsNothing(benchmark::State& state) {
    auto r = Setup();
    for (auto _ : state) {
        engine::App::RunFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(r->RenderIfChanged());
    }
}
BENCHMARK(BM_IdleFrameDrawsNothing)->Unit(benchmark::kMicrosecond);

// A counter text that changes every frame: layout, a new run texture, a draw.
void BM_FrameWithChangingText(benchmark::State& state) {
    auto r = Setup();
    auto* text = engine::SceneManager::FindObject("Canvas/Counter")->GetComponent<engine::Text>();
    int n = 0;
    for (auto _ : state) {
        text->SetText("Taps: " + std::to_string(++n));
        engine::App::RunFrame(1.0f / 60.0f);
        r->RenderIfChanged();
    }
}
BENCHMARK(BM_FrameWithChangingText)->Unit(benchmark::kMillisecond);

}  // namespace
