#pragma once
// The game's own scenes. "Boot" (loaded when no --scene is given) holds the
// splash, the GDPR window of the consent step and the boot component
// (Client::InitializeInstaller), which builds the game's scope, loads "Main"
// and then goes with its scene. "Main" holds the main scene's scope
// (MainSceneLifetimeScope under the game's scope).
//
// Paths: Splash/Canvas/Logo/Title, Splash/Canvas/Loader/Spinner,
// InitializeInstaller, GDPRWindow; then //GameLifetimeScope, //GameManager,
// MainSceneLifetimeScope.

namespace Client {

class GameScenes {
public:
    // Registers both scenes and the templates they need (once, at program start).
    static void Register();
};

}  // namespace Client
