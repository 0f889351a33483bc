// Opening the game screen on a 10 x 10 level as the main menu does: the
// screen's template instantiated and injected, Initialize (the engine builds
// the board) and the five set-up frames up to the restore. The budget is one
// frame at 60 Hz (16.7 ms of CPU).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "data/DM.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/GameTemplates.h"
#include "game/boot/ClientLifetimeScope.h"
#include "game/economy/ShopContainer.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "game/level/LevelCheck.h"
#include "game/screen/UIGameScreen.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigService.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"
#include "ui/UiTemplates.h"
#include "ui/windows/WindowsManager.h"

namespace {

// Fixed step passed to each RunFrame, so game time does not depend on how fast the machine is.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSetUpFrames = 5;

// A file that cannot be opened gives an empty string, so trouble shows later, when the level is
// checked.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// windows is a borrowed pointer that belongs to the root scope and must not be used after
// App::Shutdown. level stays empty if the text gave no level.
struct Setup {
    lm::WindowsManager* windows = nullptr;
    std::optional<lm::ProgressManager::LevelModel> level;
};

// The game's root scope and what it needs; App::Shutdown ends it.
Setup Start() {
    Setup setup;
    const auto data = std::filesystem::temp_directory_path() / "lettermaze-bench-game-screen";
    // Removes what an earlier run saved, so that the start does not depend on it.
    std::filesystem::remove_all(data);
    const std::string assets = engine::AppFolders::ProgramDir() + "/../assets";
    engine::AppFolders::Configure(data.string(), assets);
    engine::Time::SetDriven(true);
    // An empty scene is enough, because the scope and the windows are created by code below.
    engine::SceneManager::Register("Main", [](engine::Scene&) {});
    engine::SceneManager::Load("Main");
    lm::DM::Initialize();
    lm::RemoteConfigServices::Register(std::make_shared<lm::FirebaseRemoteConfigService>(), nullptr);
    // The service is registered before the manager is initialised, and the defaults supply the
    // values.
    lm::RemoteConfigManager<lm::RemoteKey>::Initialize(Client::RemoteConfig::RemoteInfo::defaults());
    lm::UiTemplates::Register();
    Client::GameTemplates::Register();
    auto* scope = engine::Object::Create("GameLifetimeScope")->AddComponent<Client::ClientLifetimeScope>();
    // The container hands out the interface, while the benchmark works with the concrete manager.
    setup.windows = dynamic_cast<lm::WindowsManager*>(&scope->Container()->Resolve<lm::IWindowsManager>());
    // The result is not used; asking for it here keeps any first-time work out of the measured
    // loop.
    scope->Container()->Resolve<Client::ShopContainer>();
    // Lets start-up work run before timing begins.
    for (int i = 0; i < 5; ++i) engine::App::RunFrame(kFrame);
    setup.level = lm::LevelCheck::FromText(ReadText(assets + "/StreamingAssets/levels/s/l_48.dat"), "bench");
    return setup;
}

void BM_OpenGameScreenOnATenByTenLevel(benchmark::State& state) {
    Setup setup = Start();
    // Another board size would make the figures incomparable, so the run stops instead of
    // measuring it.
    if (!setup.level || setup.level->level.SizeX() != 10) {
        state.SkipWithError("the 10 x 10 shipped level is unreadable");
        engine::App::Shutdown();
        return;
    }
    for (auto _ : state) {
        auto* screen = setup.windows->GetWindow<Client::UIGameScreen>();
        screen->Initialize(setup.level, 1, false, false, true, false);
        setup.windows->ShowFastWindow(screen);
        // Opening spreads over several frames, so these belong to the measured time; stopping
        // after Initialize would miss part of the cost.
        for (int i = 0; i < kSetUpFrames; ++i) engine::App::RunFrame(kFrame);
        benchmark::DoNotOptimize(screen->BoostersUsable());
        // Closing and destroying the screen are left out of the time. The screen is destroyed at
        // once so that the next iteration cannot reuse it, and one untimed frame lets leftover
        // work finish.
        state.PauseTiming();
        setup.windows->CloseFast(screen);
        engine::Object::DestroyImmediate(&screen->GetObject());
        engine::App::RunFrame(kFrame);
        state.ResumeTiming();
    }
    // The scope ends first, and the templates its windows were made from are cleared after it.
    engine::App::Shutdown();
    engine::templates::TemplateRegistry::Clear();
}
BENCHMARK(BM_OpenGameScreenOnATenByTenLevel)->Unit(benchmark::kMillisecond);

}  // namespace
