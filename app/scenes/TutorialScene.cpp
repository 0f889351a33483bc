/*
 * Runs the development start-up from a single object and then hands over to the game manager's own
 * start routine. When the start-up reports ready, the game's scope is looked up by scene path, the
 * manager and the wallet are resolved from its container and the routine is started as a
 * coroutine.
 */
#include "app/scenes/TutorialScene.h"

#include "app/scenes/GameDevStartup.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/ScenePath.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/boot/ClientLifetimeScope.h"
#include "game/economy/ShopContainer.h"
#include "runtime/CoroutineManager.h"
#include "ui/windows/WindowsManager.h"

namespace app {
namespace {

class TutorialSceneState : public engine::Component {
public:
    void Start() override {
        // OnReady is static and the lambda captures nothing, so the callback does not depend on
        // this component still existing.
        GameDevStartup::Run(GetObject(), [](lm::WindowsManager&) { OnReady(); });
    }

private:
    static void OnReady() {
        engine::Object* scopeObject = engine::ScenePath::Find("//GameLifetimeScope");
        auto* scope = scopeObject ? scopeObject->GetComponent<Client::ClientLifetimeScope>() : nullptr;
        if (!scope || !scope->Container()) {
            engine::Log::Error("[TutorialScene] the game's scope is missing");
            return;
        }
        const engine::di::Scope& container = *scope->Container();
        auto& gameManager = container.Resolve<Client::Managers::GameManager>();
        // The result is dropped on purpose: the call makes sure the wallet is resolved before the
        // coroutine starts.
        container.Resolve<Client::ShopContainer>();
        // Set before the coroutine starts, so the flag is already true at its first step.
        Client::AppData::IsHidedSplashScreen = true;
        lm::CoroutineManager::StartCoroutineStatic(gameManager.InitializeCoroutine());
    }
};

void Build(engine::Scene&) { engine::Object::Create("TutorialScene")->AddComponent<TutorialSceneState>(); }

}  // namespace

void TutorialScene::Register() {
    GameDevStartup::RegisterTemplates();
    engine::SceneManager::Register(kName, Build);
}

}  // namespace app
