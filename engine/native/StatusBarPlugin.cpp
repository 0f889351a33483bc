/*
 * Holds the process's status-bar plugin, a desktop one by default. Setting null installs a new
 * desktop plugin, which starts without the activity, visibility and theme the old one was told.
 */
#include "engine/native/StatusBarPlugin.h"

#include "engine/native/DisplayMetrics.h"

namespace engine::native {
namespace {
std::shared_ptr<IStatusBarPlugin>& Current() {
    static std::shared_ptr<IStatusBarPlugin> p = std::make_shared<DesktopStatusBarPlugin>();
    return p;
}
}  // namespace

IStatusBarPlugin& StatusBarPlugin() { return *Current(); }
void SetStatusBarPlugin(std::shared_ptr<IStatusBarPlugin> plugin) {
    Current() = plugin ? std::move(plugin) : std::make_shared<DesktopStatusBarPlugin>();
}

int DesktopStatusBarPlugin::GetHeight() { return DisplayMetrics().StatusBarHeight(); }

}  // namespace engine::native
