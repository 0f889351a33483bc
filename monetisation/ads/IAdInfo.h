#pragma once
// The record of one ad load or impression as analytics reads it.

#include <optional>
#include <string>

#include "services/analytics/AnalyticsParams.h"

namespace lm {

class IAdInfo {
public:
    virtual ~IAdInfo() = default;

    virtual const std::string& Platform() const = 0;
    virtual void SetPlatform(std::string value) = 0;
    virtual const std::string& ADUnitIdentifier() const = 0;
    virtual void SetADUnitIdentifier(std::string value) = 0;
    virtual const std::string& NetworkName() const = 0;
    virtual void SetNetworkName(std::string value) = 0;
    virtual const std::string& NetworkPlacement() const = 0;
    virtual void SetNetworkPlacement(std::string value) = 0;
    virtual const std::string& AdFormat() const = 0;
    virtual void SetAdFormat(std::string value) = 0;
    virtual const std::string& Placement() const = 0;
    virtual void SetPlacement(std::string value) = 0;
    virtual const std::string& CreativeIdentifier() const = 0;
    virtual void SetCreativeIdentifier(std::string value) = 0;
    virtual double Revenue() const = 0;
    virtual void SetRevenue(double value) = 0;
    virtual const std::string& Currency() const = 0;
    virtual void SetCurrency(std::string value) = 0;
    virtual const std::optional<std::string>& AbTestName() const = 0;
    virtual void SetAbTestName(std::optional<std::string> value) = 0;
    virtual const std::optional<std::string>& ApplovinRevenuePrecision() const = 0;
    virtual void SetApplovinRevenuePrecision(std::optional<std::string> value) = 0;

    // Absent until parameters are added.
    virtual const std::optional<AnalyticsParams>& CustomAnalyticsParameters() const = 0;
    // Nothing for an absent map; else creates the map when needed and sets
    // each pair in order, replacing values of names already there.
    virtual void AddCustomAnalyticsParameters(const std::optional<AnalyticsParams>& pars) = 0;
};

}  // namespace lm
