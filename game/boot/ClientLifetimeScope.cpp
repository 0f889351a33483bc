#include "game/boot/ClientLifetimeScope.h"

#include <clocale>
#include <locale>
#include <utility>

#include "engine/core/Log.h"
#include "engine/di/Scope.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/economy/ShopContainer.h"
#include "services/notifications/LocalNotificationManager.h"

namespace Client {

void ClientLifetimeScope::BuildTemplate(engine::Object& root) { root.AddComponent<ClientLifetimeScope>(); }

void ClientLifetimeScope::Configure(engine::di::ScopeBuilder& builder) {
    GameLifetimeScope::Configure(builder);
    // Numbers and dates read and print the same on every device.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    if (auto shipped = lm::EmbeddedPath::Load())
        _embeddedPath = std::move(*shipped);
    else
        engine::Log::Error("[ClientLifetimeScope] the shipped-level list is unreadable: no shipped levels");
    builder.Instance<lm::EmbeddedPath>(_embeddedPath);
    builder.ComponentOnNewObject<Managers::GameManager>(Managers::GameManager::kObjectName, {.dontDestroyOnLoad = true});
    builder.Singleton<AppData>();
    builder.Singleton<ShopContainer>();
    // The lives controller's place: it comes with the lives mode, which nothing requests.
    builder.Singleton<lm::LocalNotificationManager>();
}

}  // namespace Client
