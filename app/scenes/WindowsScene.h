#pragma once
// The window framework's development scene (--scene Windows): the root scope
// with its window manager, the white overlay, a panel above the windows to
// open, stack and close them, a tap counter below them and a status line.
//
//   Panel/OpenPopup, Panel/OpenScreen, Panel/OpenOops, Panel/OpenLoading,
//   Panel/OpenLevelLoader, Panel/OpenRateUs, Panel/CloseTop, Panel/ClosePopup,
//   Panel/CloseAll, Panel/ShowOverlay, Panel/HideOverlay
//   Canvas/Counter ("Taps: N"), Canvas/Status (the stack, top first, with
//   sorting orders, and the shadow's order: "OopsWindow 14, TestPopupWindow 12;
//   shadow 13", or "no windows"), Canvas/Event (the last window callback:
//   "Oops: try again", "Oops: closed", "Rate us: closed")
//   WindowsManager/Canvas/TestPopupWindow/Panel/Close (a dimmed slide-and-fade pop-up)
//   WindowsManager/Canvas/TestScreenWindow/Cover/Close (a full-screen screen
//   without shadow that slides in from the right and out to the left)

#include <string_view>

#include "ui/windows/BaseWindowAnimatedMultiple.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace app {

class TestPopupWindow : public lm::BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "TestPopupWindow";
    static void BuildTemplate(engine::Object& root);
};

class TestScreenWindow : public lm::BaseWindowAnimatedMultiple {
public:
    static constexpr std::string_view kTypeName = "TestScreenWindow";
    static void BuildTemplate(engine::Object& root);
};

class WindowsScene {
public:
    static constexpr const char* kName = "Windows";
    // Registers the scene and its two test windows' templates (after UiTemplates::Register).
    static void Register();
};

}  // namespace app
