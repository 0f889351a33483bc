/*
 * Holds the process's push plugin and makes the desktop one on first use. Setting null clears it,
 * so the next PushPlugin call makes a new one.
 */
#include "engine/native/PushPlugin.h"

#include "engine/native/DesktopPushPlugin.h"

namespace engine::native {
namespace {
std::shared_ptr<IPushPlugin>& Current() {
    static std::shared_ptr<IPushPlugin> p;
    return p;
}
}  // namespace

std::shared_ptr<IPushPlugin> PushPlugin() {
    if (!Current()) Current() = std::make_shared<DesktopPushPlugin>();
    return Current();
}

void SetPushPlugin(std::shared_ptr<IPushPlugin> plugin) { Current() = std::move(plugin); }

}  // namespace engine::native
