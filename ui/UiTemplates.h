#pragma once
// Registers the user interface's templates: "WindowsManager", "WhiteScreen",
// the start-up "GDPRWindow" and the window templates "Windows/<kTypeName>"
// (the game's pop-ups among them; the brush samples copy the stroke
// templates that GameTemplates::Register registers). Called once at start,
// before the root scope makes the window manager.

namespace lm {

class UiTemplates {
public:
    UiTemplates() = delete;
    static void Register();
};

}  // namespace lm
