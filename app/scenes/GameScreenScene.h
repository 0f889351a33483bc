#pragma once
// The game screen's development scene (--scene GameScreen): the game's
// development start-up (GameDevStartup.h: the boot's services, then the
// game's root scope), the saved in-level progress loaded into the game
// manager as its start routine does, and the next level (the completed-level count) opened as the main
// menu's play button opens it: from the device, else from the level hosts
// when online, else a log line; through the white overlay, the game screen's
// fast show and the "level_start" interstitial.
//
// The screen's paths are listed in UIGameScreen.h; below the window manager
// they start at WindowsManager/Canvas/UIGameScreen.

namespace app {

class GameScreenScene {
public:
    static constexpr const char* kName = "GameScreen";
    // Registers the scene builder.
    static void Register();
};

}  // namespace app
