#pragma once
// The root scope of the game: a scene component that survives scene loads and
// builds the framework's container when it wakes up.
//
// The framework's registrations, in this order:
//   1. Screen, the screen metrics: a singleton under its own type;
//   2. InstantiateManager: a singleton under its own type and the container's
//      start-up interface, so its Initialize is the first the container runs
//      and Instance is set before any start-up of a derived scope;
//   3. WindowsManager: the component on a copy of the "WindowsManager"
//      template, the copy surviving scene loads, served also as
//      IWindowsManager (the template is registered by UiTemplates::Register);
//   4. ApplicationPauseExecute: the component on a new object of that name
//      that survives scene loads (made only when asked for).
// Screen and WindowsManager belong to the user interface; Configure
// registers each in its place above as its class joins the build. The object
// factory needs none of them and is registered on its own.
//
// The game's own scope derives from this one: its Configure calls
// GameLifetimeScope::Configure first and then adds its registrations.

#include "engine/di/LifetimeScope.h"

namespace lm {

class GameLifetimeScope : public engine::di::LifetimeScope {
public:
    void Awake() override;

protected:
    void Configure(engine::di::ScopeBuilder& builder) override;
};

}  // namespace lm
