#pragma once
// The Audience Network SDK's data-processing option, through its ad settings.

#include <cstdint>
#include <string>
#include <vector>

namespace lm {

class AdSettings {
public:
    AdSettings() = delete;

    static void SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions);
    static void SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions, std::int32_t country,
                                         std::int32_t state);
    // The option exists on iOS only; it has no effect here, as on Android.
    static void SetAdvertiserTrackingEnabled(bool advertiserTrackingEnabled);
};

}  // namespace lm
