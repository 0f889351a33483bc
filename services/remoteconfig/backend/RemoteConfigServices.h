#pragma once
// Which remote-config service and start-up the device back ends use. Set by an
// explicit call at start, before the first RemoteConfigManager<T>::Initialize.

#include <memory>

#include "services/remoteconfig/backend/IRemoteConfigService.h"
#include "services/remoteconfig/backend/IServiceStartup.h"

namespace lm {

class RemoteConfigServices {
public:
    RemoteConfigServices() = delete;

    // A null start-up means the services are started already.
    static void Register(std::shared_ptr<IRemoteConfigService> service, std::shared_ptr<IServiceStartup> startup);
    // The boot's choice: Firebase Remote Config, started with FirebaseManager.
    static void UseFirebase();
    static std::shared_ptr<IRemoteConfigService> Service();
    static std::shared_ptr<IServiceStartup> Startup();
};

}  // namespace lm
