// Opening a window of 40 objects: instantiating its template under the main
// canvas, the injection pass, initialising it and building its show
// sequence. (The budget: well under a millisecond.)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"
#include "runtime/GameLifetimeScope.h"
#include "ui/UiTemplates.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/WindowTemplates.h"
#include "ui/windows/WindowsManager.h"

namespace {

// A pop-up of 40 objects: the root, a panel, 13 buttons with their labels and 12 images.
struct BenchWindow : lm::BaseWindowAnimatedPosAlpha {
    static constexpr std::string_view kTypeName = "BenchWindow";
    // The total is 1 root + 1 panel + 13 x 2 for the buttons and labels + 12 images = 40; changing
    // either loop changes what the benchmark's name promises.
    static void Build(engine::Object& root) {
        lm::UiTemplate t(root, "");
        t.Window<BenchWindow>();
        t.Panel("Panel", "PopupPanel");
        for (int i = 0; i < 13; ++i) t.Button("Button" + std::to_string(i), "GreenButton", "bench_button");
        for (int i = 0; i < 12; ++i) t.Image("Image" + std::to_string(i), "Spinner");
        t.End();
    }
};

// The library may call a benchmark function several times while it settles on an iteration count,
// so the set-up runs once and later calls reuse the cached manager. The Main scene has to stay
// loaded between those calls, as the scope is created in it.
lm::WindowsManager& Setup() {
    static lm::WindowsManager* windows = nullptr;
    if (!windows) {
        const auto data = std::filesystem::temp_directory_path() / "lettermaze-bench";
        engine::AppFolders::Configure(data.string(), engine::AppFolders::ProgramDir() + "/../assets");
        engine::Time::SetDriven(true);
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        lm::UiTemplates::Register();
        // Ties the type to its build function, which has to be done before the first
        // OpenWindow<BenchWindow>.
        lm::WindowTemplates::Register<BenchWindow>(&BenchWindow::Build);
        auto* scope = engine::Object::Create("GameLifetimeScope")->AddComponent<lm::GameLifetimeScope>();
        windows = dynamic_cast<lm::WindowsManager*>(&scope->Container()->Resolve<lm::IWindowsManager>());
    }
    return *windows;
}

void BM_OpenFortyObjectWindow(benchmark::State& state) {
    lm::WindowsManager& windows = Setup();
    for (auto _ : state) {
        BenchWindow* window = windows.OpenWindow<BenchWindow>();
        benchmark::DoNotOptimize(window);
        // Only the opening is timed; closing, destroying and the frame after them fall outside the
        // clock. Each iteration thus starts with the previous window's object already destroyed,
        // and windows do not pile up.
        state.PauseTiming();
        windows.CloseFast(window);
        engine::Object::DestroyImmediate(&window->GetObject());
        engine::App::RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFortyObjectWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
