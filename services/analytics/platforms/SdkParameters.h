#pragma once
// The hub's parameters in the form the analytics SDK stand-ins take.

#include "engine/sdk/StandInLog.h"
#include "services/analytics/AnalyticsParams.h"

namespace lm {

engine::sdk::SdkParameters ToSdkParameters(const AnalyticsParams& parameters);

}  // namespace lm
