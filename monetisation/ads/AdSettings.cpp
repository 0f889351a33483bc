/*
 * Passes the data-processing options on to the SDK's static settings and keeps no state itself.
 */
#include "monetisation/ads/AdSettings.h"

#include "engine/sdk/AudienceNetworkStandIn.h"

namespace lm {
namespace network = engine::sdk::audience_network;

void AdSettings::SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions) {
    network::AdSettings::SetDataProcessingOptions(dataProcessingOptions);
}

// Country and state go through unchanged; the overload without them leaves the choice of region
// values to the SDK.
void AdSettings::SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions,
                                              std::int32_t country, std::int32_t state) {
    network::AdSettings::SetDataProcessingOptions(dataProcessingOptions, country, state);
}

void AdSettings::SetAdvertiserTrackingEnabled(bool) {}

}  // namespace lm
