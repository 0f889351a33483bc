#pragma once
// The start-up of the game's development scenes, in the boot's order without
// its splash, its consent window or its scene changes: the data layer, the
// Firebase services with remote configuration over the game's defaults
// (values from --config as usual), analytics with the game's client and
// bridge, haptics, then the ads, consent and store services as GameStartup
// runs them (ads over the mock-up platform, consent and store over their
// stand-ins), and once the consent's GDPR step has ended the game's root
// scope (Client::ClientLifetimeScope: the framework's registrations, window
// manager included, with the shipped-level list, the game manager, AppData
// and the wallet), the white overlay, and last the audio and the haptics
// switch. The device counts as online whatever the desktop's network does.
// Main thread only.

#include <functional>

#include "engine/core/Object.h"

namespace lm {
class WindowsManager;
}

namespace app {

class GameDevStartup {
public:
    GameDevStartup() = delete;

    // Registers the templates the start-up needs (once, at program start).
    static void RegisterTemplates();
    // Starts it all; ready runs once the root scope is built, with its window
    // manager. Nothing runs when the scene has gone before that.
    static void Run(engine::Object& sceneObject, std::function<void(lm::WindowsManager&)> ready);
};

}  // namespace app
