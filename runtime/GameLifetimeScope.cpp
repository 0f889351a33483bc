/*
 * Keeps the scope's object across scene loads and lists the framework services that its container
 * is to offer.
 */
#include "runtime/GameLifetimeScope.h"

#include "runtime/ApplicationPauseExecute.h"
#include "runtime/InstantiateManager.h"
#include "ui/screen/Screen.h"
#include "ui/windows/WindowsManager.h"

namespace lm {

void GameLifetimeScope::Awake() {
    GetObject().DontDestroyOnLoad();
    LifetimeScope::Awake();
}

void GameLifetimeScope::Configure(engine::di::ScopeBuilder& builder) {
    builder.Singleton<Screen>();
    // Offering it as IInitializable too lets the container run Initialize; without that
    // InstantiateManager::Instance would throw.
    builder.Singleton<InstantiateManager, engine::di::IInitializable>();
    builder.ComponentInTemplate<WindowsManager, IWindowsManager>(std::string(WindowsManager::kTemplateName),
                                                                 {.dontDestroyOnLoad = true});
    builder.ComponentOnNewObject<ApplicationPauseExecute>("ApplicationPauseExecute", {.dontDestroyOnLoad = true});
}

}  // namespace lm
