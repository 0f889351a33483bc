#pragma once
// Desktop stand-in for the Audience Network SDK's ad settings: the
// data-processing option. Each call is written as a JSON line to
// logs/audience_network.jsonl ("op" names the call). Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/StandInLog.h"

namespace engine::sdk::audience_network {

inline constexpr std::string_view kLogFile = "audience_network.jsonl";

class AdSettings {
public:
    AdSettings() = delete;

    static void SetDataProcessingOptions(const std::vector<std::string>& options);
    static void SetDataProcessingOptions(const std::vector<std::string>& options, std::int32_t country,
                                         std::int32_t state);
};

}  // namespace engine::sdk::audience_network
