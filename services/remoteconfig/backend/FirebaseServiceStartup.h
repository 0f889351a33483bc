#pragma once
// The Firebase services' start-up (FirebaseManager) as remote configuration
// waits for it.

#include "services/remoteconfig/backend/IServiceStartup.h"

namespace lm {

class FirebaseServiceStartup : public IServiceStartup {
public:
    bool IsInitialized() const override;
    engine::Connection SubscribeInitialized(std::function<void()> handler) override;
};

}  // namespace lm
