// The IAB TCF v2 consent data the consent platforms hand over: the TC string,
// the vendor-list document it is resolved against, and that list's dates.
// The first byte chooses what the rest is:
//   0: a TC string, decoded and parsed against the vendor list in use;
//   1: a date text of the vendor list's form;
//   2: a vendor-list document, which then parses a shipped TC string.
//   - a decoded string holds values that fit its fields (version 2, two
//     capital letters, ids inside their sections), is encoded again and
//     decodes to the same content;
//   - the parser accepts exactly what the decoder accepts, and resolves
//     only purposes the list has;
//   - a date reads as an instant within the years 0 to 9999, give or take
//     the day its offset may shift it by.

#include <cctype>

#include "engine/sdk/tcf/TcStringDecoder.h"
#include "engine/sdk/tcf/TcStringEncoder.h"
#include "engine/sdk/tcf/TcStringParser.h"
#include "monetisation/consent/TcfClient.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace tcf = engine::sdk::tcf;

constexpr std::string_view kShipped = "CP-BTUAP-BcGgEsACBENA9EAAOAAAAAAAAAAF5wAgAAgLzAAAAAA.IGMwB4AAgAMAAgABQADICWAJiAvMBjIA";

bool Capitals(const std::string& s) {
    return s.size() == 2 && std::isupper(static_cast<unsigned char>(s[0])) &&
           std::isupper(static_cast<unsigned char>(s[1]));
}

bool Within(const tcf::IdSet& ids, int max) {
    return ids.Empty() || (ids.Ranges().front().first >= 1 && ids.MaxId() <= max);
}

void CheckModel(const tcf::TcModel& m) {
    FUZZ_CHECK(m.version == 2, "a decoded version other than 2");
    FUZZ_CHECK(Capitals(m.consentLanguage) && Capitals(m.publisherCountryCode),
               "a language or country that is not two capital letters");
    FUZZ_CHECK(Within(m.specialFeatureOptins, 12) && Within(m.purposeConsents, 24) &&
                   Within(m.purposeLegitimateInterests, 24) && Within(m.vendorConsents, 65535) &&
                   Within(m.vendorLegitimateInterests, 65535),
               "a decoded id outside its section");
    for (const auto& r : m.publisherRestrictions)
        FUZZ_CHECK(r.restrictionType >= 0 && r.restrictionType <= 3 && Within(r.vendors, 65535),
                   "a publisher restriction out of range");
    if (m.publisherTc)
        FUZZ_CHECK(Within(m.publisherTc->purposeConsents, 24) && Within(m.publisherTc->purposeLegitimateInterests, 24) &&
                       m.publisherTc->numCustomPurposes >= 0 && m.publisherTc->numCustomPurposes <= 63 &&
                       Within(m.publisherTc->customPurposeConsents, m.publisherTc->numCustomPurposes) &&
                       Within(m.publisherTc->customPurposeLegitimateInterests, m.publisherTc->numCustomPurposes),
                   "a publisher purpose out of range");
}

void CheckString(std::string_view text) {
    const auto decoded = tcf::TcStringDecoder::Decode(text);
    const auto* parser = lm::TcfClient::I().GetParser();
    if (parser) {
        const auto parsed = parser->Parse(text);
        FUZZ_CHECK(parsed.parsed.has_value() == decoded.model.has_value(), "the parser and the decoder disagree");
        if (parsed)
            for (const auto* purposes : {&parsed.parsed->purposeConsents, &parsed.parsed->purposeLegitimateInterests})
                for (const auto& [id, purpose] : *purposes)
                    FUZZ_CHECK(parser->List().purposes && parser->List().purposes->contains(id),
                               "a purpose the list does not have");
    }
    if (!decoded) {
        FUZZ_CHECK(!decoded.error.empty(), "a TC string refused without a reason");
        return;
    }
    CheckModel(*decoded.model);
    std::string error;
    const auto encoded = tcf::TcStringEncoder::Encode(*decoded.model, &error);
    FUZZ_CHECK(encoded.has_value(), "a decoded string cannot be encoded again: " + error);
    const auto again = tcf::TcStringDecoder::Decode(*encoded);
    FUZZ_CHECK(again && *again.model == *decoded.model, "a TC string encoded again decodes to other content");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = lmfuzz::SetupAndChoose(data, size);
    if (!in) return 0;
    switch (in->kind % 3) {
        case 0:
            CheckString(in->rest);
            break;
        case 1:
            if (const auto ms = lm::TcfClient::ParseDate(in->rest)) {
                constexpr std::int64_t kDay = 86400000, kYear0 = -62167219200000, kYear10000 = 253402300800000;
                FUZZ_CHECK(*ms > kYear0 - kDay && *ms < kYear10000 + kDay,
                           "a date outside the years 0 to 9999: " + std::string(in->rest));
            }
            break;
        default:
            if (lm::TcfClient::I().Initialize(std::string(in->rest))) {
                FUZZ_CHECK(lm::TcfClient::I().GetParser() != nullptr, "a vendor list taken without a parser");
                CheckString(kShipped);
            }
            break;
    }
    return 0;
}
