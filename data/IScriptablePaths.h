#pragma once
// What the app-data base needs of the game's paths asset.

#include <cstdint>
#include <string>

namespace lm {

class IScriptablePaths {
public:
    // The attribution service's dashboard API, which GetAdjustTokensUrl addresses.
    static constexpr const char* kAdjustDashboardEndpoint = "https://api.adjust.com/";
    static constexpr const char* kAdjustKeysResource = "AdjustKeys";

    virtual ~IScriptablePaths() = default;

    // The app's folder inside the persistent-data folder.
    virtual std::string MainFolder() const = 0;
    // The subfolder for saved files.
    virtual std::string SavesSubfolder() const = 0;
    // The spreadsheet web source of the localisation tables.
    virtual std::string DanvikGoogleUrl() const = 0;

    // The dashboard request that lists the event types of the app whose key
    // the "AdjustKeys" asset holds for the platform ("gp": GooglePlayKey,
    // "ios": IosKey); the empty text for any other platform, or when the
    // asset or its key is missing.
    std::string GetAdjustTokensUrl(const std::string& platform, std::int32_t page) const;
};

}  // namespace lm
