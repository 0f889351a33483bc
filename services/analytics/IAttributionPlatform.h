#pragma once
// What the hub asks of the attribution adapter beyond IAnalyticsPlatform.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "services/analytics/AttributionData.h"

namespace lm {

class IAttributionPlatform {
public:
    virtual ~IAttributionPlatform() = default;
    // The service's device id; empty while it has none.
    virtual std::string GetUserId() = 0;
    // Calls back once, on the main thread, when the attribution is known.
    virtual void GetAttributionData(std::function<void(std::optional<AttributionData>)> callback) = 0;
    // Event name -> event token; events without a token are not sent.
    virtual void SetTokens(std::map<std::string, std::string> tokens) = 0;
};

}  // namespace lm
