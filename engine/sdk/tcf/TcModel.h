#pragma once
// The content of an IAB TCF v2 TC string: the core segment and the optional
// disclosed-vendors, allowed-vendors and publisher-purposes segments. Times
// are Unix milliseconds (the string keeps deciseconds); languages and
// countries are two capital letters.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/tcf/IdSet.h"

namespace engine::sdk::tcf {

// A publisher's restriction of one purpose for a set of vendors.
struct PublisherRestriction {
    int purposeId = 0;
    // 0 not allowed, 1 consent required, 2 legitimate interest required.
    int restrictionType = 0;
    IdSet vendors;
    bool operator==(const PublisherRestriction&) const = default;
};

// The publisher-purposes segment.
struct PublisherTc {
    IdSet purposeConsents;             // ids 1 to 24
    IdSet purposeLegitimateInterests;  // ids 1 to 24
    int numCustomPurposes = 0;         // 0 to 63
    IdSet customPurposeConsents;       // ids 1 to numCustomPurposes
    IdSet customPurposeLegitimateInterests;
    bool operator==(const PublisherTc&) const = default;
};

struct TcModel {
    int version = 2;
    std::int64_t createdMs = 0;
    std::int64_t lastUpdatedMs = 0;
    int cmpId = 0;
    int cmpVersion = 0;
    int consentScreen = 0;
    std::string consentLanguage = "EN";
    int vendorListVersion = 0;
    int policyVersion = 0;
    bool isServiceSpecific = false;
    bool useNonStandardTexts = false;
    IdSet specialFeatureOptins;        // ids 1 to 12
    IdSet purposeConsents;             // ids 1 to 24
    IdSet purposeLegitimateInterests;  // ids 1 to 24
    bool purposeOneTreatment = false;
    std::string publisherCountryCode = "AA";
    IdSet vendorConsents;              // ids 1 to 65535
    IdSet vendorLegitimateInterests;
    std::vector<PublisherRestriction> publisherRestrictions;
    std::optional<IdSet> disclosedVendors;
    std::optional<IdSet> allowedVendors;
    std::optional<PublisherTc> publisherTc;

    bool operator==(const TcModel&) const = default;
};

}  // namespace engine::sdk::tcf
