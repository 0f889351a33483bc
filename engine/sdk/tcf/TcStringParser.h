#pragma once
// Parses TC strings against a vendor list: the decoded string, and its
// purpose consents and legitimate interests resolved to the list's purpose
// records (ids the list does not have are left out).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/tcf/TcModel.h"
#include "engine/sdk/tcf/VendorList.h"

namespace engine::sdk::tcf {

struct ParsedTcString {
    TcModel model;
    PurposeCollection purposeConsents;
    PurposeCollection purposeLegitimateInterests;
};

struct ParseResult {
    std::optional<ParsedTcString> parsed;
    std::string error;  // why the string was refused; empty on success
    explicit operator bool() const { return parsed.has_value(); }
};

class TcStringParser {
public:
    explicit TcStringParser(std::shared_ptr<const VendorList> vendorList);

    const VendorList& List() const { return *_vendorList; }
    ParseResult Parse(std::string_view tcString) const;

private:
    PurposeCollection Resolve(const IdSet& ids) const;

    std::shared_ptr<const VendorList> _vendorList;
};

}  // namespace engine::sdk::tcf
