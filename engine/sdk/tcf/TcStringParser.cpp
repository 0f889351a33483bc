/*
 * Decodes a TC string and adds, for the model's two purpose id sets, the matching entries of a
 * vendor list. When decoding fails, Parse passes on the decoder's error unchanged.
 */
#include "engine/sdk/tcf/TcStringParser.h"

#include "engine/sdk/tcf/TcStringDecoder.h"

namespace engine::sdk::tcf {

// A null list is replaced by a default one, so Resolve can dereference the pointer without a test.
TcStringParser::TcStringParser(std::shared_ptr<const VendorList> vendorList)
    : _vendorList(vendorList ? std::move(vendorList) : std::make_shared<const VendorList>()) {}

PurposeCollection TcStringParser::Resolve(const IdSet& ids) const {
    PurposeCollection out;
    if (!_vendorList->purposes) return out;
    // Ids the list does not know are left out here but stay in the model.
    for (int id : ids.Ids())
        if (auto it = _vendorList->purposes->find(id); it != _vendorList->purposes->end()) out.emplace(id, it->second);
    return out;
}

ParseResult TcStringParser::Parse(std::string_view tcString) const {
    ParseResult result;
    DecodeResult decoded = TcStringDecoder::Decode(tcString);
    if (!decoded) {
        result.error = std::move(decoded.error);
        return result;
    }
    ParsedTcString p;
    p.model = std::move(*decoded.model);
    p.purposeConsents = Resolve(p.model.purposeConsents);
    p.purposeLegitimateInterests = Resolve(p.model.purposeLegitimateInterests);
    result.parsed = std::move(p);
    return result;
}

}  // namespace engine::sdk::tcf
