#pragma once
// A TcModel as JSON, for tools and checks: every field by name, id sets as
// ascending arrays, publisher restrictions sorted by purpose and type (one
// entry per pair), and absent segments as empty sets.
//
//   {"version": 2, "created": <ms>, "lastUpdated": <ms>, "cmpId", "cmpVersion",
//    "consentScreen", "consentLanguage", "vendorListVersion", "policyVersion",
//    "isServiceSpecific", "useNonStandardTexts", "specialFeatureOptins",
//    "purposeConsents", "purposeLegitimateInterests", "purposeOneTreatment",
//    "publisherCountryCode", "vendorConsents", "vendorLegitimateInterests",
//    "publisherRestrictions": [{"purposeId", "restrictionType", "vendors"}],
//    "disclosedVendors", "allowedVendors", "publisherConsents",
//    "publisherLegitimateInterests", "numCustomPurposes",
//    "publisherCustomConsents", "publisherCustomLegitimateInterests"}

#include <nlohmann/json.hpp>

#include "engine/sdk/tcf/TcModel.h"

namespace engine::sdk::tcf {

nlohmann::ordered_json ToJson(const TcModel& model);

}  // namespace engine::sdk::tcf
