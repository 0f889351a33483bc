/*
 * Writes a TcModel as TC string text in two stages. Check first tests the values against the
 * widths of their fields, and the writing functions rely on that, since they do no range checks
 * themselves. Encode then appends the fields to a BitWriter in the order TcStringDecoder reads
 * them and turns the bits into characters. Optional segments follow in the fixed order of types 1,
 * 2, 3, each built in a writer of its own.
 */
#include "engine/sdk/tcf/TcStringEncoder.h"

#include <fmt/format.h>

#include <tuple>
#include <utility>

#include "engine/sdk/tcf/Base64Url.h"
#include "engine/sdk/tcf/BitWriter.h"

namespace engine::sdk::tcf {
namespace {

constexpr int kMaxVendorId = 65535;

bool FitsInt(int value, int bits) { return value >= 0 && value < (1 << bits); }

bool TwoLetters(const std::string& s) {
    return s.size() == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'A' && s[1] <= 'Z';
}

// The largest id is enough to test, since IdSet drops ids below 1; an empty set reports 0 and fits
// even a width of 0.
bool FitsFlags(const IdSet& s, int bits) { return s.MaxId() <= bits; }

// Returns the first problem found, or an empty string. It has to pass before anything is written,
// since BitWriter keeps just the low bits: a cmpId of 4096 would be written as 0.
std::string Check(const TcModel& m) {
    constexpr std::int64_t kMaxDeciseconds = (std::int64_t{1} << 36) - 1;
    if (m.version != 2) return fmt::format("version {} is not 2", m.version);
    // The sign is tested before dividing, because -50 / 100 rounds to 0 and would pass.
    for (auto [ms, name] : {std::pair{m.createdMs, "created"}, std::pair{m.lastUpdatedMs, "lastUpdated"}})
        if (ms < 0 || ms / 100 > kMaxDeciseconds) return fmt::format("{} time {} does not fit", name, ms);
    for (auto [v, bits, name] : {std::tuple{m.cmpId, 12, "cmpId"}, std::tuple{m.cmpVersion, 12, "cmpVersion"},
                                 std::tuple{m.consentScreen, 6, "consentScreen"},
                                 std::tuple{m.vendorListVersion, 12, "vendorListVersion"},
                                 std::tuple{m.policyVersion, 6, "policyVersion"}})
        if (!FitsInt(v, bits)) return fmt::format("{} {} does not fit {} bits", name, v, bits);
    if (!TwoLetters(m.consentLanguage)) return fmt::format("consent language '{}' is not two of A-Z", m.consentLanguage);
    if (!TwoLetters(m.publisherCountryCode))
        return fmt::format("publisher country '{}' is not two of A-Z", m.publisherCountryCode);
    if (!FitsFlags(m.specialFeatureOptins, 12)) return "special feature ids go up to 12";
    if (!FitsFlags(m.purposeConsents, 24) || !FitsFlags(m.purposeLegitimateInterests, 24))
        return "purpose ids go up to 24";
    for (const IdSet* s : {&m.vendorConsents, &m.vendorLegitimateInterests})
        if (s->MaxId() > kMaxVendorId) return "vendor ids go up to 65535";
    for (const std::optional<IdSet>* s : {&m.disclosedVendors, &m.allowedVendors})
        if (*s && (*s)->MaxId() > kMaxVendorId) return "vendor ids go up to 65535";
    if (m.publisherRestrictions.size() >= 4096) return "more than 4095 publisher restrictions";
    for (const auto& r : m.publisherRestrictions) {
        // Restrictions have no flag form to fall back on, so more than 4095 ranges, the most a
        // 12-bit count holds, are refused.
        if (!FitsInt(r.purposeId, 6) || !FitsInt(r.restrictionType, 2) || r.vendors.MaxId() > kMaxVendorId ||
            r.vendors.Ranges().size() >= 4096)
            return fmt::format("publisher restriction of purpose {} does not fit", r.purposeId);
    }
    if (const auto& p = m.publisherTc) {
        if (!FitsFlags(p->purposeConsents, 24) || !FitsFlags(p->purposeLegitimateInterests, 24))
            return "publisher purpose ids go up to 24";
        // The count is checked first because it then serves as the width for both sets.
        if (!FitsInt(p->numCustomPurposes, 6) || !FitsFlags(p->customPurposeConsents, p->numCustomPurposes) ||
            !FitsFlags(p->customPurposeLegitimateInterests, p->numCustomPurposes))
            return "custom purposes do not fit";
    }
    return {};
}

// Needs TwoLetters to have passed; EN is written as 4 and 13.
void WriteLetters(BitWriter& w, const std::string& s) {
    w.Write(6, static_cast<std::uint64_t>(s[0] - 'A'));
    w.Write(6, static_cast<std::uint64_t>(s[1] - 'A'));
}

// Ids above the width would be dropped silently, so callers pass a width that Check has tested or
// the set's own maximum.
void WriteFlags(BitWriter& w, const IdSet& s, int bits) {
    for (int id = 1; id <= bits; ++id) w.WriteBool(s.Has(id));
}

void WriteRanges(BitWriter& w, const IdSet& s) {
    w.Write(12, s.Ranges().size());
    for (const auto& [first, last] : s.Ranges()) {
        w.WriteBool(first != last);
        w.Write(16, static_cast<std::uint64_t>(first));
        if (first != last) w.Write(16, static_cast<std::uint64_t>(last));
    }
}

// Both forms start with the same 17 bits, so only the rest is compared: 1-100 and 500 take 12 + 33
// + 17 = 62 bits as ranges against 500 flags, and ranges win. An empty set has maximum 0, takes
// the flag form and writes no flags.
void WriteVendors(BitWriter& w, const IdSet& s) {
    const int maxId = s.MaxId();
    std::size_t rangeBits = 12;
    for (const auto& [first, last] : s.Ranges()) rangeBits += first == last ? 17 : 33;
    const bool useRanges = s.Ranges().size() < 4096 && rangeBits < static_cast<std::size_t>(maxId);
    w.Write(16, static_cast<std::uint64_t>(maxId));
    w.WriteBool(useRanges);
    if (useRanges) {
        WriteRanges(w, s);
    } else {
        WriteFlags(w, s, maxId);
    }
}

std::string Segment(const BitWriter& w) { return Base64Url::EncodeBits(w.Bits()); }

}  // namespace

std::optional<std::string> TcStringEncoder::Encode(const TcModel& m, std::string* error) {
    if (std::string problem = Check(m); !problem.empty()) {
        if (error) *error = std::move(problem);
        return std::nullopt;
    }
    BitWriter core;
    core.Write(6, 2);
    // The division drops anything under 100 ms: 1234 is stored as 12 and decodes as 1200, so times
    // survive a round trip unchanged only as multiples of 100.
    core.Write(36, static_cast<std::uint64_t>(m.createdMs / 100));
    core.Write(36, static_cast<std::uint64_t>(m.lastUpdatedMs / 100));
    core.Write(12, static_cast<std::uint64_t>(m.cmpId));
    core.Write(12, static_cast<std::uint64_t>(m.cmpVersion));
    core.Write(6, static_cast<std::uint64_t>(m.consentScreen));
    WriteLetters(core, m.consentLanguage);
    core.Write(12, static_cast<std::uint64_t>(m.vendorListVersion));
    core.Write(6, static_cast<std::uint64_t>(m.policyVersion));
    core.WriteBool(m.isServiceSpecific);
    core.WriteBool(m.useNonStandardTexts);
    WriteFlags(core, m.specialFeatureOptins, 12);
    WriteFlags(core, m.purposeConsents, 24);
    WriteFlags(core, m.purposeLegitimateInterests, 24);
    core.WriteBool(m.purposeOneTreatment);
    WriteLetters(core, m.publisherCountryCode);
    WriteVendors(core, m.vendorConsents);
    WriteVendors(core, m.vendorLegitimateInterests);
    core.Write(12, m.publisherRestrictions.size());
    for (const auto& r : m.publisherRestrictions) {
        core.Write(6, static_cast<std::uint64_t>(r.purposeId));
        core.Write(2, static_cast<std::uint64_t>(r.restrictionType));
        WriteRanges(core, r.vendors);
    }
    std::string out = Segment(core);
    // A fresh writer pads each segment separately, so the next one starts on a new character. The
    // text is appended to out, so the core has to be there first.
    auto vendorSegment = [&out](int type, const IdSet& vendors) {
        BitWriter w;
        w.Write(3, static_cast<std::uint64_t>(type));
        WriteVendors(w, vendors);
        out += '.';
        out += Segment(w);
    };
    // Presence decides, not content: an empty set still yields a segment of 3 + 16 + 1 = 20 bits,
    // padded to 24, which is four characters.
    if (m.disclosedVendors) vendorSegment(1, *m.disclosedVendors);
    if (m.allowedVendors) vendorSegment(2, *m.allowedVendors);
    if (const auto& p = m.publisherTc) {
        BitWriter w;
        w.Write(3, 3);
        WriteFlags(w, p->purposeConsents, 24);
        WriteFlags(w, p->purposeLegitimateInterests, 24);
        w.Write(6, static_cast<std::uint64_t>(p->numCustomPurposes));
        WriteFlags(w, p->customPurposeConsents, p->numCustomPurposes);
        WriteFlags(w, p->customPurposeLegitimateInterests, p->numCustomPurposes);
        out += '.';
        out += Segment(w);
    }
    return out;
}

}  // namespace engine::sdk::tcf
