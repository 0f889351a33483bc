#pragma once
// The locale plugin (com.kolbrin.LocaleTool): the device locale as one text,
// the language, "_" and the country ("en_US"), or the language alone ("en").
// A missing or failing plugin throws. The desktop form answers the device
// locale (DeviceLocale.h) in that form.

#include <memory>
#include <string>

namespace engine::native {

class ILocalePlugin {
public:
    virtual ~ILocalePlugin() = default;
    virtual std::string GetLocale() = 0;
};

ILocalePlugin& LocalePlugin();
void SetLocalePlugin(std::shared_ptr<ILocalePlugin> plugin);

class DesktopLocalePlugin : public ILocalePlugin {
public:
    std::string GetLocale() override;
};

}  // namespace engine::native
