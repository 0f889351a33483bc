/*
 * Answers device queries from public fields that a test can overwrite at any point, and counts how
 * often the device id is read.
 */
#pragma once
// Test stand-in for the device facts: fixed values the test may change.

#include "engine/native/DeviceInfo.h"

namespace engine::native {

class FakeDeviceInfo : public IDeviceInfo {
public:
    std::string operatingSystem = "Android OS 13 / API-33";
    DeviceType type = DeviceType::Handheld;
    std::string model = "Test Phone";
    std::string appVersion = "1.2.3";
    int buildNumber = 10203;
    std::string deviceId = "00000000-0000-4000-8000-000000000000";

    std::string OperatingSystem() const override { return operatingSystem; }
    DeviceType Type() const override { return type; }
    std::string Model() const override { return model; }
    std::string AppVersion() const override { return appVersion; }
    int BuildNumber() const override { return buildNumber; }
    // The count goes up on each read, so a test can tell whether its caller keeps the id or asks
    // for it again.
    std::string DeviceId() override {
        ++idReads;
        return deviceId;
    }
    int idReads = 0;
};

}  // namespace engine::native
