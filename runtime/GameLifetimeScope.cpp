#include "runtime/GameLifetimeScope.h"

#include "runtime/ApplicationPauseExecute.h"
#include "runtime/InstantiateManager.h"

namespace lm {

void GameLifetimeScope::Awake() {
    GetObject().DontDestroyOnLoad();
    LifetimeScope::Awake();
}

void GameLifetimeScope::Configure(engine::di::ScopeBuilder& builder) {
    builder.Singleton<InstantiateManager, engine::di::IInitializable>();
    builder.ComponentOnNewObject<ApplicationPauseExecute>("ApplicationPauseExecute", {.dontDestroyOnLoad = true});
}

}  // namespace lm
