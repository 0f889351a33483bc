#pragma once
// The device scene (--scene Device): what the game knows of the device.
//
//   Canvas/Language      the two-letter language (LocaleTool::GetLocale)
//   Canvas/Region        the region of the device locale (LocaleTool::GetRegion)
//   Canvas/Country       the country code (GeoTool), shown once a lookup has ended;
//                        the first lookup starts with the scene
//   Canvas/AllowLookup   stands in for the end of the consent step: allows the
//                        geo-IP service and looks the country up again; its
//                        label then reads "Lookup allowed"
//
// Each value has a caption beside it (Canvas/<Name>Caption).

namespace app {

class DeviceScene {
public:
    static constexpr const char* kName = "Device";
    // Registers the scene builder with the SceneManager.
    static void Register();
};

}  // namespace app
