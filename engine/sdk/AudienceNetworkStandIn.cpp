/*
 * Logs each data-processing choice as one line and keeps no state; only the overload with country
 * and state writes those two keys, so their absence in a line shows which overload was called.
 */
#include "engine/sdk/AudienceNetworkStandIn.h"

namespace engine::sdk::audience_network {

void AdSettings::SetDataProcessingOptions(const std::vector<std::string>& options) {
    StandInLog::Append(kLogFile, {{"op", "set_data_processing_options"}, {"options", options}});
}

void AdSettings::SetDataProcessingOptions(const std::vector<std::string>& options, std::int32_t country,
                                          std::int32_t state) {
    StandInLog::Append(kLogFile, {{"op", "set_data_processing_options"},
                                  {"options", options},
                                  {"country", country},
                                  {"state", state}});
}

}  // namespace engine::sdk::audience_network
