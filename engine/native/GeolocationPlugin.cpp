/*
 * Holds the process's one geolocation plugin, a desktop one until SetGeolocationPlugin replaces
 * it. Setting null puts a new desktop plugin back, so the dereference always has an object.
 */
#include "engine/native/GeolocationPlugin.h"

namespace engine::native {
namespace {
std::shared_ptr<IGeolocationPlugin>& Current() {
    static std::shared_ptr<IGeolocationPlugin> p = std::make_shared<DesktopGeolocationPlugin>();
    return p;
}
}  // namespace

IGeolocationPlugin& GeolocationPlugin() { return *Current(); }
void SetGeolocationPlugin(std::shared_ptr<IGeolocationPlugin> plugin) {
    Current() = plugin ? std::move(plugin) : std::make_shared<DesktopGeolocationPlugin>();
}

}  // namespace engine::native
