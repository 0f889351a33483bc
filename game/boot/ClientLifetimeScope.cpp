#include "game/boot/ClientLifetimeScope.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/di/Scope.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/economy/ShopContainer.h"

namespace Client {

void ClientLifetimeScope::Configure(engine::di::ScopeBuilder& builder) {
    GameLifetimeScope::Configure(builder);
    if (auto shipped = lm::EmbeddedPath::Load())
        _embeddedPath = std::move(*shipped);
    else
        engine::Log::Error("[ClientLifetimeScope] the shipped-level list is unreadable: no shipped levels");
    builder.Instance<lm::EmbeddedPath>(_embeddedPath);
    builder.ComponentOnNewObject<Managers::GameManager>(Managers::GameManager::kObjectName, {.dontDestroyOnLoad = true});
    builder.Singleton<AppData>();
    builder.Singleton<ShopContainer>();
}

}  // namespace Client
