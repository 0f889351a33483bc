/*
 * Holds one process-wide pair of service and start-up. Both are null until Register or UseFirebase
 * runs, so one of these must come before a caller can get a service.
 */
#include "services/remoteconfig/backend/RemoteConfigServices.h"

#include "services/remoteconfig/backend/FirebaseRemoteConfigService.h"
#include "services/remoteconfig/backend/FirebaseServiceStartup.h"

namespace lm {
namespace {
std::shared_ptr<IRemoteConfigService> g_service;
std::shared_ptr<IServiceStartup> g_startup;
}  // namespace

// A later call replaces both pointers together; holders of the earlier objects keep them alive.
void RemoteConfigServices::Register(std::shared_ptr<IRemoteConfigService> service,
                                    std::shared_ptr<IServiceStartup> startup) {
    g_service = std::move(service);
    g_startup = std::move(startup);
}

void RemoteConfigServices::UseFirebase() {
    Register(std::make_shared<FirebaseRemoteConfigService>(), std::make_shared<FirebaseServiceStartup>());
}

std::shared_ptr<IRemoteConfigService> RemoteConfigServices::Service() { return g_service; }
std::shared_ptr<IServiceStartup> RemoteConfigServices::Startup() { return g_startup; }

}  // namespace lm
