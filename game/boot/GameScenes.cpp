/*
 * Registers the builders of the two scenes and the templates they rely on. BuildBoot makes the
 * parts and hands them to the boot component; that component later creates the game's scope and
 * loads the main scene, whose builder looks the scope up by name. The scope must therefore exist
 * before the main scene is loaded.
 */
#include "game/boot/GameScenes.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/ScenePath.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/boot/ClientLifetimeScope.h"
#include "game/boot/InitializeInstaller.h"
#include "game/boot/Splash.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "monetisation/consent/GDPRWindow.h"
#include "runtime/MainSceneLifetimeScope.h"
#include "ui/audio/AudioManagerHelper.h"
#include "ui/windows/WindowsConfig.h"

namespace Client {
namespace {

using engine::templates::TemplateRegistry;

// A windows config that fails to load is passed on as a null pointer, and the boot component still
// gets its other parts.
void BuildBoot(engine::Scene&) {
    // The audio sources live as long as the process.
    if (!lm::AudioManagerHelper::Instance()) {
        // Made only when no instance exists, so building this scene again does not add a second
        // set of audio sources.
        if (engine::Object* helper = TemplateRegistry::Instantiate(lm::AudioManagerHelper::kTemplateName))
            helper->DontDestroyOnLoad();
    }
    auto* splash = TemplateRegistry::Instantiate<Client::Splash>(Client::Splash::kTemplateName);
    auto* gdpr = TemplateRegistry::Instantiate<lm::GDPRWindow>(std::string(lm::GDPRWindow::kTemplateName));
    std::shared_ptr<lm::WindowsConfig> config;
    if (auto loaded = lm::WindowsConfig::Load()) config = std::make_shared<lm::WindowsConfig>(std::move(*loaded));
    auto* boot = engine::Object::Create(Client::InitializeInstaller::kObjectName)
                     ->AddComponent<Client::InitializeInstaller>();
    boot->SetParts(splash, gdpr, std::move(config), Client::ClientLifetimeScope::kTemplateName);
}

void BuildMain(engine::Scene&) {
    engine::Object* scopeObject = engine::ScenePath::Find("//" + std::string(Client::ClientLifetimeScope::kTemplateName));
    auto* game = scopeObject ? scopeObject->GetComponent<Client::ClientLifetimeScope>() : nullptr;
    // A missing game scope is logged, and the main scene's scope is then created with no parent.
    if (!game || !game->Container())
        engine::Log::Error("[GameScenes] the main scene's scope has no game scope above it");
    engine::Object::Create("MainSceneLifetimeScope")
        ->AddComponent<lm::MainSceneLifetimeScope>(game ? game->Container() : nullptr);
}

}  // namespace

void GameScenes::Register() {
    lm::MockupAdsPlatform::RegisterTemplates();
    // Skipped when the template is already registered.
    if (!TemplateRegistry::IsRegistered(lm::AudioManagerHelper::kTemplateName)) lm::AudioManagerHelper::RegisterTemplate();
    engine::SceneManager::Register(Client::InitializeInstaller::kBootScene, BuildBoot);
    engine::SceneManager::Register(Client::InitializeInstaller::kMainScene, BuildMain);
}

}  // namespace Client
