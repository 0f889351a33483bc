/*
 * Turns a TcModel into a JSON object whose keys keep the order in which they are assigned here. Id
 * sets are written out id by id through Ids, so a wide vendor range grows into as many numbers as
 * it has ids. Restrictions are first grouped in a sorted map, and missing segments are replaced by
 * default values, so the object has the same keys whatever the model holds.
 */
#include "engine/sdk/tcf/TcModelJson.h"

#include <map>
#include <utility>

namespace engine::sdk::tcf {
namespace {

nlohmann::ordered_json Ids(const IdSet& s) { return s.Ids(); }

}  // namespace

nlohmann::ordered_json ToJson(const TcModel& m) {
    nlohmann::ordered_json j;
    j["version"] = m.version;
    j["created"] = m.createdMs;
    j["lastUpdated"] = m.lastUpdatedMs;
    j["cmpId"] = m.cmpId;
    j["cmpVersion"] = m.cmpVersion;
    j["consentScreen"] = m.consentScreen;
    j["consentLanguage"] = m.consentLanguage;
    j["vendorListVersion"] = m.vendorListVersion;
    j["policyVersion"] = m.policyVersion;
    j["isServiceSpecific"] = m.isServiceSpecific;
    j["useNonStandardTexts"] = m.useNonStandardTexts;
    j["specialFeatureOptins"] = Ids(m.specialFeatureOptins);
    j["purposeConsents"] = Ids(m.purposeConsents);
    j["purposeLegitimateInterests"] = Ids(m.purposeLegitimateInterests);
    j["purposeOneTreatment"] = m.purposeOneTreatment;
    j["publisherCountryCode"] = m.publisherCountryCode;
    j["vendorConsents"] = Ids(m.vendorConsents);
    j["vendorLegitimateInterests"] = Ids(m.vendorLegitimateInterests);
    std::map<std::pair<int, int>, IdSet> restrictions;
    for (const auto& r : m.publisherRestrictions) {
        // Entries with the same purpose and type end up in one set: vendors 5-6 and 7 from two
        // entries become 5, 6, 7.
        IdSet& s = restrictions[{r.purposeId, r.restrictionType}];
        for (const auto& [first, last] : r.vendors.Ranges()) s.AddRange(first, last);
    }
    // Assigned up front so that a model without restrictions gives [] and not a missing key.
    j["publisherRestrictions"] = nlohmann::ordered_json::array();
    for (const auto& [key, vendors] : restrictions)
        j["publisherRestrictions"].push_back(
            {{"purposeId", key.first}, {"restrictionType", key.second}, {"vendors", Ids(vendors)}});
    // A missing segment and one with an empty set look the same in the output.
    j["disclosedVendors"] = Ids(m.disclosedVendors.value_or(IdSet{}));
    j["allowedVendors"] = Ids(m.allowedVendors.value_or(IdSet{}));
    const PublisherTc p = m.publisherTc.value_or(PublisherTc{});
    j["publisherConsents"] = Ids(p.purposeConsents);
    j["publisherLegitimateInterests"] = Ids(p.purposeLegitimateInterests);
    j["numCustomPurposes"] = p.numCustomPurposes;
    j["publisherCustomConsents"] = Ids(p.customPurposeConsents);
    j["publisherCustomLegitimateInterests"] = Ids(p.customPurposeLegitimateInterests);
    return j;
}

}  // namespace engine::sdk::tcf
