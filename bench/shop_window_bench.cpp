// Opening the shop window: copying its template under the main canvas, the
// injection pass (its tiles and coins panel), Initialize with its prices and
// ads state, and building its show sequence. (The budget: under 2 ms.)
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/GameTemplates.h"
#include "game/RemoteInfo.h"
#include "game/RemoteKey.h"
#include "game/economy/ShopContainer.h"
#include "runtime/GameLifetimeScope.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigService.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"
#include "ui/UiTemplates.h"
#include "ui/windows/ShopWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

// The framework's scope with what the shop's parts are injected with.
class ShopScope : public lm::GameLifetimeScope {
protected:
    void Configure(engine::di::ScopeBuilder& builder) override {
        GameLifetimeScope::Configure(builder);
        static Client::AppData appData;
        builder.Instance<Client::AppData>(appData);
        builder.ComponentOnNewObject<Client::Managers::GameManager>(Client::Managers::GameManager::kObjectName);
        builder.Singleton<Client::ShopContainer>();
    }
};

// A scene with the window manager and the wallet; the registrations once per process.
lm::WindowsManager& Setup() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        const auto data = std::filesystem::temp_directory_path() / "lettermaze-bench";
        engine::AppFolders::Configure(data.string(), engine::AppFolders::ProgramDir() + "/../assets");
        engine::Time::SetDriven(true);
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        lm::RemoteConfigServices::Register(std::make_shared<lm::FirebaseRemoteConfigService>(), nullptr);
        lm::RemoteConfigManager<lm::RemoteKey>::Initialize(Client::RemoteConfig::RemoteInfo::defaults());
        Client::GameTemplates::Register();
        lm::UiTemplates::Register();
    }
    engine::SceneManager::Load("Main");
    auto* scope = engine::Object::Create("GameLifetimeScope")->AddComponent<ShopScope>();
    auto* windows = dynamic_cast<lm::WindowsManager*>(&scope->Container()->Resolve<lm::IWindowsManager>());
    scope->Container()->Resolve<Client::ShopContainer>();
    engine::App::RunFrame(1.0f / 60.0f);
    return *windows;
}

void BM_OpenShopWindow(benchmark::State& state) {
    lm::WindowsManager& windows = Setup();
    for (auto _ : state) {
        lm::ShopWindow* shop = lm::ShopWindow::Open(windows, "main_screen", nullptr);
        benchmark::DoNotOptimize(shop);
        state.PauseTiming();
        windows.CloseFast(shop);
        engine::Object::DestroyImmediate(&shop->GetObject());
        engine::App::RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    engine::App::Shutdown();
}
BENCHMARK(BM_OpenShopWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
