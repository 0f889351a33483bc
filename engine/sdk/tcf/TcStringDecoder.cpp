/*
 * Splits a TC string at its dots and turns each part into six-bit values, a BitReader and then
 * model fields. The first segment is read as the core; later ones start with a three-bit type that
 * picks the function to read them. Those functions read through a Fields object, which remembers
 * the first failure, so they can list their fields in order and return the error at the end. Field
 * order and widths have to match what TcStringEncoder writes.
 */
#include "engine/sdk/tcf/TcStringDecoder.h"

#include <fmt/format.h>

#include <vector>

#include "engine/sdk/tcf/Base64Url.h"
#include "engine/sdk/tcf/BitReader.h"

namespace engine::sdk::tcf {
namespace {

// Reads one segment's fields; the first failure keeps its reason and every
// later read fails too.
class Fields {
public:
    // Keeps a reference to the reader, which must outlive this object; reads here advance the
    // caller's reader.
    Fields(BitReader& reader, std::string segment) : _r(reader), _segment(std::move(segment)) {}

    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }
    void Fail(std::string reason) {
        // Only the first reason is stored, and the added segment prefix keeps it non-empty, which
        // Ok relies on.
        if (_error.empty()) _error = fmt::format("{}: {}", _segment, reason);
    }

    // Gives 0 once anything has failed, so callers may run through their remaining fields and test
    // for an error at the end. A failed Read leaves both v and the position alone, so the message
    // names the bit where the field starts.
    std::uint64_t Bits(int bits, const char* field) {
        std::uint64_t v = 0;
        if (!Ok()) return 0;
        if (!_r.Read(bits, v))
            Fail(fmt::format("truncated at {} ({} bits at bit {} of {})", field, bits, _r.Position(), _r.Size()));
        return v;
    }
    int Int(int bits, const char* field) { return static_cast<int>(Bits(bits, field)); }
    bool Bool(const char* field) { return Bits(1, field) != 0; }

    std::string Letters(const char* field) {
        std::string out;
        for (int i = 0; i < 2; ++i) {
            const int v = Int(6, field);
            // A failed read gives 0, which would otherwise pass for the letter A.
            if (!Ok()) return {};
            if (v > 25) {
                Fail(fmt::format("{} letter {} is out of A-Z", field, v));
                return {};
            }
            out.push_back(static_cast<char>('A' + v));
        }
        return out;
    }

    // A fixed-width field of flags: bit i (from 0) is id i + 1.
    IdSet Flags(int bits, const char* field) {
        IdSet out;
        for (int i = 1; i <= bits && Ok(); ++i)
            if (Bool(field)) out.Add(i);
        return out;
    }

    // Range entries: a count, then single ids or first-last pairs. A negative
    // maxId means no upper bound.
    IdSet Ranges(const char* field, int maxId) {
        IdSet out;
        // A count of 2 with the single id 5 and the pair 10-12 takes 12 + 17 + 33 = 62 bits and
        // gives 5 and 10-12. Entries may overlap or come in any order, since AddRange merges them.
        const int count = Int(12, field);
        for (int i = 0; i < count && Ok(); ++i) {
            const bool isRange = Bool(field);
            const int first = Int(16, field);
            const int last = isRange ? Int(16, field) : first;
            if (!Ok()) break;
            if (first == 0) {
                Fail(fmt::format("{} has vendor id 0", field));
            } else if (last < first) {
                Fail(fmt::format("{} has the reversed range {}-{}", field, first, last));
            } else if (maxId >= 0 && last > maxId) {
                Fail(fmt::format("{} has id {} past the maximum {}", field, last, maxId));
            } else {
                out.AddRange(first, last);
            }
        }
        return out;
    }

    // A vendor section: the maximum id, then a field of flags or range entries.
    IdSet Vendors(const char* field) {
        // The maximum sets the width of the flag field or the limit for range entries and is not
        // stored: a set read with maximum 10 and highest id 7 later reports 7.
        const int maxId = Int(16, field);
        const bool isRangeEncoding = Bool(field);
        if (!Ok()) return {};
        if (!isRangeEncoding) {
            // Checked as a whole before reading up to 65535 single bits.
            if (static_cast<std::size_t>(maxId) > _r.Remaining()) {
                Fail(fmt::format("truncated at {} ({} bits at bit {} of {})", field, maxId, _r.Position(), _r.Size()));
                return {};
            }
            return Flags(maxId, field);
        }
        return Ranges(field, maxId);
    }

private:
    BitReader& _r;
    std::string _segment;
    std::string _error;
};

std::string DecodeCore(BitReader& r, TcModel& m) {
    Fields f(r, "core");
    m.version = f.Int(6, "Version");
    // Testing Ok first lets a truncated version be reported as truncated and not as version 0.
    if (f.Ok() && m.version != 2) return fmt::format("core: version {} is not 2", m.version);
    // Read with Bits because 36 bits do not fit an int; the value times 100 stays far below the
    // int64 limit.
    m.createdMs = static_cast<std::int64_t>(f.Bits(36, "Created")) * 100;
    m.lastUpdatedMs = static_cast<std::int64_t>(f.Bits(36, "LastUpdated")) * 100;
    m.cmpId = f.Int(12, "CmpId");
    m.cmpVersion = f.Int(12, "CmpVersion");
    m.consentScreen = f.Int(6, "ConsentScreen");
    m.consentLanguage = f.Letters("ConsentLanguage");
    m.vendorListVersion = f.Int(12, "VendorListVersion");
    m.policyVersion = f.Int(6, "TcfPolicyVersion");
    m.isServiceSpecific = f.Bool("IsServiceSpecific");
    m.useNonStandardTexts = f.Bool("UseNonStandardTexts");
    m.specialFeatureOptins = f.Flags(12, "SpecialFeatureOptIns");
    m.purposeConsents = f.Flags(24, "PurposesConsent");
    m.purposeLegitimateInterests = f.Flags(24, "PurposesLITransparency");
    m.purposeOneTreatment = f.Bool("PurposeOneTreatment");
    m.publisherCountryCode = f.Letters("PublisherCC");
    m.vendorConsents = f.Vendors("VendorConsents");
    m.vendorLegitimateInterests = f.Vendors("VendorLegitimateInterests");
    const int restrictions = f.Int(12, "NumPubRestrictions");
    for (int i = 0; i < restrictions && f.Ok(); ++i) {
        PublisherRestriction pr;
        pr.purposeId = f.Int(6, "PubRestrictionPurposeId");
        pr.restrictionType = f.Int(2, "PubRestrictionType");
        // These entries come without a maximum of their own; the 16-bit id fields still cap them
        // at 65535.
        pr.vendors = f.Ranges("PubRestrictionEntries", -1);
        if (f.Ok()) m.publisherRestrictions.push_back(std::move(pr));
    }
    return f.Error();
}

std::string DecodeVendorSegment(BitReader& r, const char* name, std::optional<IdSet>& out) {
    Fields f(r, name);
    // The optional is filled even when reading fails; Decode then drops the whole model.
    out = f.Vendors("Vendors");
    return f.Error();
}

std::string DecodePublisherTc(BitReader& r, TcModel& m) {
    Fields f(r, "publisher purposes");
    PublisherTc p;
    p.purposeConsents = f.Flags(24, "PubPurposesConsent");
    p.purposeLegitimateInterests = f.Flags(24, "PubPurposesLITransparency");
    p.numCustomPurposes = f.Int(6, "NumCustomPurposes");
    // The count just read is the width of both custom fields; at 0 they take no bits.
    p.customPurposeConsents = f.Flags(p.numCustomPurposes, "CustomPurposesConsent");
    p.customPurposeLegitimateInterests = f.Flags(p.numCustomPurposes, "CustomPurposesLITransparency");
    if (f.Ok()) m.publisherTc = std::move(p);
    return f.Error();
}

}  // namespace

DecodeResult TcStringDecoder::Decode(std::string_view text) {
    DecodeResult result;
    if (text.empty()) {
        result.error = "empty string";
        return result;
    }
    if (text.size() > kMaxLength) {
        result.error = fmt::format("{} characters, more than {}", text.size(), kMaxLength);
        return result;
    }
    TcModel m;
    // Indexed by segment type. Types 1 to 3 may come in any order, but each at most once.
    bool seen[4] = {true, false, false, false};
    std::size_t start = 0;
    for (int index = 0;; ++index) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // A leading, trailing or doubled dot ends up here.
        if (part.empty()) {
            result.error = fmt::format("segment {} is empty", index);
            return result;
        }
        std::string error;
        auto sextets = Base64Url::DecodeSextets(part, &error);
        if (!sextets) {
            result.error = fmt::format("segment {}: {}", index, error);
            return result;
        }
        BitReader r(std::move(*sextets));
        if (index == 0) {
            error = DecodeCore(r, m);
        } else {
            // Three bits reach up to 7, so the range test has to come before seen[type], which has
            // four entries.
            std::uint64_t type = 0;
            if (!r.Read(3, type)) {
                error = fmt::format("segment {}: truncated at SegmentType", index);
            } else if (type == 0 || type > 3) {
                error = fmt::format("segment {}: unknown segment type {}", index, type);
            } else if (seen[type]) {
                error = fmt::format("segment {}: segment type {} repeated", index, type);
            } else {
                seen[type] = true;
                if (type == 1) error = DecodeVendorSegment(r, "disclosed vendors", m.disclosedVendors);
                if (type == 2) error = DecodeVendorSegment(r, "allowed vendors", m.allowedVendors);
                if (type == 3) error = DecodePublisherTc(r, m);
            }
        }
        if (!error.empty()) {
            result.error = std::move(error);
            return result;
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // The model is handed over only here, after each segment has passed, so a refused string never
    // yields a partly filled one.
    result.model = std::move(m);
    return result;
}

}  // namespace engine::sdk::tcf
