/*
 * Merges analytics parameters into an ad record and formats the record for text output.
 */
#include "monetisation/ads/AdInfo.h"

#include <fmt/format.h>

namespace lm {

void AdInfo::AddCustomAnalyticsParameters(const std::optional<AnalyticsParams>& pars) {
    if (!pars) return;
    // A present but empty set still creates the stored one, which then reads as present.
    if (!_customParameters) _customParameters.emplace();
    for (const auto& [name, value] : *pars) _customParameters->Set(name, value);
}

std::string AdInfo::ToString() const {
    return fmt::format("AdInfo Platform: {}; NetworkName: {}; Revenue: {}; Currency: {};", _platform, _networkName,
                       _revenue, _currency);
}

}  // namespace lm
