/*
 * Holds the data of one ad as plain values behind the IAdInfo contract. Setters fill the record
 * field by field and getters return references into it, so a text obtained from a getter changes
 * with the next set and must not outlive the record. Custom analytics parameters are merged across
 * calls, while the other setters replace the previous value. There is no locking, so holders of a
 * shared record see each other's changes.
 */
#pragma once
// One ad that a network loaded, showed or reported an impression for. Records
// are shared (std::shared_ptr) by the network, the mediator, the controller,
// the facade and analytics; every holder accepts an absent record.

#include <optional>
#include <string>

#include "monetisation/ads/IAdInfo.h"

namespace lm {

// A new record has empty texts, a revenue of 0 and no optional values, so a reader can't tell an
// unset text from one set to empty.
class AdInfo : public IAdInfo {
public:
    AdInfo() = default;

    const std::string& Platform() const override { return _platform; }
    // The text setters take their argument by value and move it in, so a caller that passes a
    // temporary pays for no copy.
    void SetPlatform(std::string v) override { _platform = std::move(v); }
    const std::string& ADUnitIdentifier() const override { return _adUnitIdentifier; }
    void SetADUnitIdentifier(std::string v) override { _adUnitIdentifier = std::move(v); }
    const std::string& NetworkName() const override { return _networkName; }
    void SetNetworkName(std::string v) override { _networkName = std::move(v); }
    const std::string& NetworkPlacement() const override { return _networkPlacement; }
    void SetNetworkPlacement(std::string v) override { _networkPlacement = std::move(v); }
    const std::string& AdFormat() const override { return _adFormat; }
    void SetAdFormat(std::string v) override { _adFormat = std::move(v); }
    const std::string& Placement() const override { return _placement; }
    void SetPlacement(std::string v) override { _placement = std::move(v); }
    const std::string& CreativeIdentifier() const override { return _creativeIdentifier; }
    void SetCreativeIdentifier(std::string v) override { _creativeIdentifier = std::move(v); }
    double Revenue() const override { return _revenue; }
    void SetRevenue(double v) override { _revenue = v; }
    const std::string& Currency() const override { return _currency; }
    void SetCurrency(std::string v) override { _currency = std::move(v); }
    const std::optional<std::string>& AbTestName() const override { return _abTestName; }
    void SetAbTestName(std::optional<std::string> v) override { _abTestName = std::move(v); }
    const std::optional<std::string>& ApplovinRevenuePrecision() const override { return _applovinRevenuePrecision; }
    void SetApplovinRevenuePrecision(std::optional<std::string> v) override { _applovinRevenuePrecision = std::move(v); }

    // Absent until a present set has been added; there is no setter here that replaces or clears
    // it.
    const std::optional<AnalyticsParams>& CustomAnalyticsParameters() const override { return _customParameters; }
    void AddCustomAnalyticsParameters(const std::optional<AnalyticsParams>& pars) override;

    // "AdInfo Platform: {0}; NetworkName: {1}; Revenue: {2}; Currency: {3};"
    std::string ToString() const;

private:
    std::string _platform;
    std::string _adUnitIdentifier;
    std::string _networkName;
    std::string _networkPlacement;
    std::string _adFormat;
    std::string _placement;
    std::string _creativeIdentifier;
    // The amount means nothing without _currency; the two are set separately, so fill both before
    // sharing the record.
    double _revenue = 0.0;
    std::string _currency;
    std::optional<std::string> _abTestName;
    std::optional<std::string> _applovinRevenuePrecision;
    std::optional<AnalyticsParams> _customParameters;
};

}  // namespace lm
