#include "services/remoteconfig/backend/RemoteConfigServices.h"

namespace lm {
namespace {
std::shared_ptr<IRemoteConfigService> g_service;
std::shared_ptr<IServiceStartup> g_startup;
}  // namespace

void RemoteConfigServices::Register(std::shared_ptr<IRemoteConfigService> service,
                                    std::shared_ptr<IServiceStartup> startup) {
    g_service = std::move(service);
    g_startup = std::move(startup);
}

std::shared_ptr<IRemoteConfigService> RemoteConfigServices::Service() { return g_service; }
std::shared_ptr<IServiceStartup> RemoteConfigServices::Startup() { return g_startup; }

}  // namespace lm
