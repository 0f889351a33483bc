#pragma once
// The first-run tutorial's development scene (--scene Tutorial): the game's
// development start-up (GameDevStartup.h), then the game manager's start
// routine as the boot runs it: the saved in-level progress is loaded and, for
// a new player (remote tutor_on 1 and the tutorial not started before), the
// tutorial screen opens; otherwise the main menu's branch is taken.
//
// The screen's paths are listed in UITutorialScreen.h; below the window
// manager they start at WindowsManager/Canvas/UITutorialScreen.

namespace app {

class TutorialScene {
public:
    static constexpr const char* kName = "Tutorial";
    // Registers the scene builder.
    static void Register();
};

}  // namespace app
