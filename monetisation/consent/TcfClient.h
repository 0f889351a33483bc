#pragma once
// The process's TC-string parser and the vendor-list model it resolves
// purposes against: built from the "TcfConfig" asset (what the consent
// platform uses) or from a document in the IAB global-vendor-list form.
//
// The readers turn the members of a JSON object (`collection`) into the
// model's parts. Missing members read as 0, no text, an empty array or no
// collection; values of the wrong type read as missing; ids that a lookup
// lacks (or all ids, when the lookup section is absent) are skipped. Field
// names of purpose and feature records match without regard to case.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/sdk/tcf/TcStringParser.h"
#include "engine/sdk/tcf/VendorList.h"
#include "monetisation/consent/StackLookup.h"
#include "monetisation/consent/TcfScriptable.h"
#include "monetisation/consent/VendorLookup.h"

namespace lm {

class TcfClient {
public:
    using Purpose = engine::sdk::tcf::Purpose;
    using Feature = engine::sdk::tcf::Feature;
    using PurposeCollection = engine::sdk::tcf::PurposeCollection;
    using FeatureCollection = engine::sdk::tcf::FeatureCollection;
    using Stack = engine::sdk::tcf::Stack;
    using Vendor = engine::sdk::tcf::Vendor;
    using VendorList = engine::sdk::tcf::VendorList;

    static TcfClient& I();

    // Each replaces the model and the parser.
    void Initialize(const TcfScriptable& tcfScriptable);
    // False (with a log line, model and parser unchanged) when the text is not a JSON object.
    bool Initialize(const std::string& vendorsJson);

    // None before Initialize.
    const engine::sdk::tcf::TcStringParser* GetParser() const { return _tcStringParser.get(); }
    std::shared_ptr<const VendorList> GetVendorList() const { return _vendorList; }

    static int ReadJsonNumber(const engine::Json& collection, std::string_view key);
    static std::optional<std::string> ReadJsonString(const engine::Json& collection, std::string_view key);
    static std::vector<int> ReadJsonIntArray(const engine::Json& collection, std::string_view key);
    static std::optional<PurposeCollection> ReadPurposes(const engine::Json& collection, std::string_view key);
    static std::optional<FeatureCollection> ReadFeature(const engine::Json& collection, std::string_view key);
    static std::optional<std::map<int, Stack>> ReadStacks(const engine::Json& collection, std::string_view key,
                                                          const StackLookup& stackLookup);
    static std::optional<std::map<int, Vendor>> ReadVendors(const engine::Json& collection, std::string_view key,
                                                            const VendorLookup& vendorLookup);
    static PurposeCollection ReadPurposeCollection(const std::vector<int>& purposeIds,
                                                   const std::optional<PurposeCollection>& lookup);
    static FeatureCollection ReadFeatureCollection(const std::vector<int>& featureIds,
                                                   const std::optional<FeatureCollection>& lookup);
    // A purpose that may be consented and objected to, with "id" and "name".
    static Purpose ReadPurpose(const engine::Json& info);

    // An ISO 8601 date text ("2024-05-02T16:05:28Z", with optional fractions
    // and a "+01:00" offset) as Unix milliseconds.
    static std::optional<std::int64_t> ParseDate(std::string_view text);

private:
    TcfClient() = default;
    void SetModel(std::shared_ptr<const VendorList> list);

    engine::Json _data = engine::Json::object();
    std::shared_ptr<const VendorList> _vendorList;
    std::unique_ptr<engine::sdk::tcf::TcStringParser> _tcStringParser;
};

}  // namespace lm
