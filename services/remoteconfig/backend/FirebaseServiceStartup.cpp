/*
 * Forwards the start-up query and subscription to FirebaseManager, keeping no state of its own; an
 * empty handler is connected but does nothing.
 */
#include "services/remoteconfig/backend/FirebaseServiceStartup.h"

#include "services/startup/FirebaseManager.h"

namespace lm {

bool FirebaseServiceStartup::IsInitialized() const { return FirebaseManager::IsInitialized(); }

engine::Connection FirebaseServiceStartup::SubscribeInitialized(std::function<void()> handler) {
    return FirebaseManager::OnInitialized.Connect([h = std::move(handler)] {
        if (h) h();
    });
}

}  // namespace lm
