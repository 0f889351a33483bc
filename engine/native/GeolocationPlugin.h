#pragma once
// The geolocation plugin (com.kolbrin.geolocation.GeolocationService): the
// country code the device's network or SIM card gives, the empty text when
// it gives none, or no answer at all (null) when the device cannot tell.
// A missing or failing plugin throws. The desktop has no SIM card: its form
// always answers null.

#include <memory>
#include <optional>
#include <string>

namespace engine::native {

class IGeolocationPlugin {
public:
    virtual ~IGeolocationPlugin() = default;
    virtual std::optional<std::string> getCountryCode() = 0;
};

IGeolocationPlugin& GeolocationPlugin();
void SetGeolocationPlugin(std::shared_ptr<IGeolocationPlugin> plugin);

class DesktopGeolocationPlugin : public IGeolocationPlugin {
public:
    std::optional<std::string> getCountryCode() override { return std::nullopt; }
};

}  // namespace engine::native
