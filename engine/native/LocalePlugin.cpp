/*
 * Holds the process's locale plugin, which starts as the desktop form and returns to it when null
 * is set. The desktop form asks DeviceLocale on each call, so it keeps no locale of its own.
 */
#include "engine/native/LocalePlugin.h"

#include "engine/native/DeviceLocale.h"

namespace engine::native {
namespace {
std::shared_ptr<ILocalePlugin>& Current() {
    static std::shared_ptr<ILocalePlugin> p = std::make_shared<DesktopLocalePlugin>();
    return p;
}
}  // namespace

ILocalePlugin& LocalePlugin() { return *Current(); }
void SetLocalePlugin(std::shared_ptr<ILocalePlugin> plugin) {
    Current() = plugin ? std::move(plugin) : std::make_shared<DesktopLocalePlugin>();
}

std::string DesktopLocalePlugin::GetLocale() {
    const Locale locale = DeviceLocale().Current();
    return locale.country.empty() ? locale.language : locale.language + "_" + locale.country;
}

}  // namespace engine::native
