#pragma once
// The scope of the main scene. It registers the scene's developer menu
// (DevMenu, set on the scene as _developController) under its own type; the
// menu belongs to the scene tools, and until a scene gives one this scope
// holds no registrations of its own.

#include "engine/di/LifetimeScope.h"

namespace lm {

class MainSceneLifetimeScope : public engine::di::LifetimeScope {
public:
    using LifetimeScope::LifetimeScope;
};

}  // namespace lm
