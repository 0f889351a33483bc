#pragma once
// Facts about the device for the support mail: the operating system, the
// kind of device, its model, the app's version and build number, and an id.
// The id is random, made once per install and kept in the data folder
// ("device_id"); it is never derived from the hardware or the machine.

#include <memory>
#include <string>

#include "engine/core/NamedEnum.h"

namespace engine::native {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
}  // namespace engine::native

LM_ENUM_NAMES(engine::native::DeviceType, Unknown, Handheld, Console, Desktop)

namespace engine::native {

class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;
    virtual std::string OperatingSystem() const = 0;
    virtual DeviceType Type() const = 0;
    virtual std::string Model() const = 0;
    virtual std::string AppVersion() const = 0;
    virtual int BuildNumber() const = 0;
    virtual std::string DeviceId() = 0;
};

IDeviceInfo& DeviceInfo();
void SetDeviceInfo(std::shared_ptr<IDeviceInfo> info);

// A new random version-4 id ("8-4-4-4-12" lower-case hex) from the system's
// random source, and the test for that form.
std::string NewInstallId();
bool IsInstallId(const std::string& text);

class DesktopDeviceInfo : public IDeviceInfo {
public:
    // The folder that keeps the id; empty: the persistent-data folder at first use.
    explicit DesktopDeviceInfo(std::string dataDir = "");

    // "<distribution> (Linux <release>, <machine>)" from os-release and uname.
    std::string OperatingSystem() const override;
    DeviceType Type() const override { return DeviceType::Desktop; }
    // The vendor and product the firmware names (DMI), or "PC".
    std::string Model() const override;
    std::string AppVersion() const override;
    int BuildNumber() const override;
    // Read from the data folder, or made and stored there on first use; an
    // unreadable or malformed file is replaced.
    std::string DeviceId() override;

private:
    std::string _dataDir;
    std::string _id;
};

}  // namespace engine::native
