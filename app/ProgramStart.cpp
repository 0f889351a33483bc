/*
 * Takes a run from its parsed options to the first loaded scene and, in End, takes it down again.
 * Scenes and templates are registered first, so the scene name in the options can be checked
 * before the data folder is touched. The steps after that build on each other: the folders give
 * the path for the instance socket and the preference store, and the display and services are in
 * place before a scene loads. End belongs only to a start that returned -1, since the other
 * results leave Start partway through.
 */
#include "app/ProgramStart.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/scenes/AdsScene.h"
#include "app/scenes/AudioSkeletonScene.h"
#include "app/scenes/ConsentScene.h"
#include "app/scenes/DeviceScene.h"
#include "app/scenes/GameScreenScene.h"
#include "app/scenes/GameWindowsScene.h"
#include "app/scenes/LocalisationScene.h"
#include "app/scenes/MenuPagesScene.h"
#include "app/scenes/NotificationsScene.h"
#include "app/scenes/StoreScene.h"
#include "app/scenes/TutorialScene.h"
#include "app/scenes/WindowsScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/Display.h"
#include "engine/core/App.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/AppFolders.h"
#include "engine/io/Resources.h"
#include "engine/native/DeepLinks.h"
#include "engine/native/DesktopPushPlugin.h"
#include "engine/native/DisplayMetrics.h"
#include "engine/native/InstanceSocket.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "game/GameTemplates.h"
#include "game/boot/GameScenes.h"
#include "game/boot/InitializeInstaller.h"
#include "runtime/VibrationManager.h"
#include "services/diagnostics/DDebug.h"
#include "services/diagnostics/MemoryToolCanvas.h"
#include "ui/UiTemplates.h"

namespace app {

// Defined here and not in the header, where InstanceSocket is only declared: the unique_ptr needs
// the full type to delete it.
ProgramStart::ProgramStart() = default;
ProgramStart::~ProgramStart() = default;

int ProgramStart::Start(const engine::Options& o) {
    engine::render::DemoScene::Register();
    app::LocalisationScene::Register();
    app::NotificationsScene::Register();
    app::DeviceScene::Register();
    lm::MemoryToolCanvas::RegisterTemplate();
    // Text that names no level gives None, not an error.
    lm::DDebug::LogLevelType =
        engine::EnumParseIgnoreCase<lm::DDebug::LogLevel>(o.debugLog).value_or(lm::DDebug::LogLevel::None);
    app::AudioSkeletonScene::Register();
    app::AdsScene::Register();
    app::StoreScene::Register();
    app::MenuPagesScene::Register();
    app::ConsentScene::Register();
    lm::UiTemplates::Register();
    Client::GameTemplates::Register();
    app::WindowsScene::Register();
    app::GameScreenScene::Register();
    app::TutorialScene::Register();
    app::GameWindowsScene::Register();
    Client::GameScenes::Register();
    // An empty name is no mistake; it selects the boot scene further down.
    if (!o.scene.empty() && !engine::SceneManager::IsRegistered(o.scene)) {
        std::fprintf(stderr, "lettermaze: no scene named '%s'\n%s", o.scene.c_str(), engine::UsageText().c_str());
        return 2;
    }
    // Set before anything opens SDL, which reads these at its own start. The last argument
    // overwrites values already in the environment.
    if (o.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Tests whether a seed was given, not its value, so a seed of 0 counts.
    if (o.seed) engine::Random::Seed(*o.seed);
    if (!engine::AppFolders::Configure(o.dataDir, o.assetsDir)) return 1;
    if (!o.configFile.empty()) {
        std::string error;
        if (!engine::Resources::LoadOverridesFile(o.configFile, &error)) {
            std::fprintf(stderr, "lettermaze: %s\n%s", error.c_str(), engine::UsageText().c_str());
            return 2;
        }
    }
    engine::native::DeepLinks::SetLaunchLink(o.deepLink);
    // One windowed game per data folder: a second start hands its link to the first and ends.
    if (!o.headless) {
        // Comes before prefs.db is opened, so a start that only hands over its link leaves the
        // store alone.
        auto claim = engine::native::InstanceSocket::Start(engine::AppFolders::PersistentDataPath(), o.deepLink);
        if (claim.outcome == engine::native::InstanceSocket::Outcome::Sent) return 0;
        _instance = std::move(claim.socket);
        engine::native::DesktopPushPlugin::Settings push;
        push.showOnDesktop = true;
        engine::native::SetPushPlugin(std::make_shared<engine::native::DesktopPushPlugin>(push));
    }
    engine::PlayerPrefs::Open(engine::AppFolders::PersistentDataPath() + "/prefs.db");

    // The engine and this object share one metrics instance, so sizes the window reports through
    // Metrics() reach the engine too. Until this line has run, Metrics() has nothing to return.
    _metrics = std::make_shared<engine::native::DesktopDisplayMetrics>(o.width, o.height);
    engine::native::SetDisplayMetrics(_metrics);
    engine::Display::SetSize(o.width, o.height);
    engine::render::Renderer::InstallServices();
    lm::VibrationManager::Initialise();
    engine::SceneManager::Load(o.scene.empty() ? std::string(Client::InitializeInstaller::kBootScene) : o.scene);
    if (o.diagnostics) lm::MemoryToolCanvas::ShowOverlay();
    return -1;
}

void ProgramStart::End() {
    // Does nothing after a headless run, which claims no socket.
    _instance.reset();
    engine::PlayerPrefs::Save();
    engine::App::Shutdown();
    // A windowed run has already called this before closing SDL, so it must bear a second call.
    engine::audio::AudioSystem::Shutdown();
    engine::text::FontLibrary::Shutdown();
}

}  // namespace app
