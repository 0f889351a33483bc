// The TC-string codec against the IAB TCF library: fixtures/library.json
// holds strings the library made (with its own decode of them) and its decode
// of strings our encoder made from fixtures/cases.json (tools/tcf makes it).
// Malformed strings are each refused with a reason.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sdk/tcf/Base64Url.h"
#include "engine/sdk/tcf/BitWriter.h"
#include "engine/sdk/tcf/IdSet.h"
#include "engine/sdk/tcf/TcModelJson.h"
#include "engine/sdk/tcf/TcStringDecoder.h"
#include "engine/sdk/tcf/TcStringEncoder.h"
#include "support/TestEnv.h"

namespace {

using engine::sdk::tcf::Base64Url;
using engine::sdk::tcf::BitWriter;
using engine::sdk::tcf::IdSet;
using engine::sdk::tcf::TcModel;
using engine::sdk::tcf::TcStringDecoder;
using engine::sdk::tcf::TcStringEncoder;
using Json = nlohmann::ordered_json;

Json Fixture(const std::string& name) {
    const std::string path = lmtest::SourceDir() + "/tests/engine/sdk/tcf/fixtures/" + name;
    // With exceptions switched off a broken file gives a discarded value, which is not an object
    // and so reaches the failure below.
    Json j = Json::parse(lmtest::ReadFile(path), nullptr, false);
    if (j.is_object()) return j;
    ADD_FAILURE() << "not a JSON object: " << path;
    // Has the three lists the tests ask for, empty, so that looking them up by name does not throw
    // after the failure has been reported.
    return Json{{"made", Json::array()}, {"ours", Json::array()}, {"library", Json::array()}};
}

IdSet Ids(const Json& c, const char* key) {
    // A missing key and an empty list give the same empty set. Where the difference matters,
    // ModelOf checks for the key itself.
    return c.contains(key) ? IdSet::FromIds(c[key].get<std::vector<int>>()) : IdSet{};
}

// A case of cases.json as a model: the presence of a segment's keys asks for the segment.
TcModel ModelOf(const Json& c) {
    // Keys a case leaves out fall back to 0, false, "EN" or "AA", so a case lists only what it is
    // about. The version is not read and keeps the model's own default.
    TcModel m;
    m.createdMs = c.value("created", std::int64_t{0});
    m.lastUpdatedMs = c.value("lastUpdated", std::int64_t{0});
    m.cmpId = c.value("cmpId", 0);
    m.cmpVersion = c.value("cmpVersion", 0);
    m.consentScreen = c.value("consentScreen", 0);
    m.consentLanguage = c.value("consentLanguage", "EN");
    m.vendorListVersion = c.value("vendorListVersion", 0);
    m.policyVersion = c.value("policyVersion", 0);
    m.isServiceSpecific = c.value("isServiceSpecific", false);
    m.useNonStandardTexts = c.value("useNonStandardTexts", false);
    m.purposeOneTreatment = c.value("purposeOneTreatment", false);
    m.publisherCountryCode = c.value("publisherCountryCode", "AA");
    m.specialFeatureOptins = Ids(c, "specialFeatureOptins");
    m.purposeConsents = Ids(c, "purposeConsents");
    m.purposeLegitimateInterests = Ids(c, "purposeLegitimateInterests");
    m.vendorConsents = Ids(c, "vendorConsents");
    m.vendorLegitimateInterests = Ids(c, "vendorLegitimateInterests");
    for (const auto& r : c.value("publisherRestrictions", Json::array()))
        m.publisherRestrictions.push_back({r.at("purposeId"), r.at("restrictionType"), Ids(r, "vendors")});
    // An empty list still asks for the segment; only a missing key leaves it out.
    if (c.contains("disclosedVendors")) m.disclosedVendors = Ids(c, "disclosedVendors");
    if (c.contains("allowedVendors")) m.allowedVendors = Ids(c, "allowedVendors");
    // Either key is enough to ask for the publisher segment. Its other lists are then empty unless
    // given.
    if (c.contains("publisherConsents") || c.contains("numCustomPurposes")) {
        engine::sdk::tcf::PublisherTc p;
        p.purposeConsents = Ids(c, "publisherConsents");
        p.purposeLegitimateInterests = Ids(c, "publisherLegitimateInterests");
        p.numCustomPurposes = c.value("numCustomPurposes", 0);
        p.customPurposeConsents = Ids(c, "publisherCustomConsents");
        p.customPurposeLegitimateInterests = Ids(c, "publisherCustomLegitimateInterests");
        m.publisherTc = p;
    }
    return m;
}

TEST(TcStringCodec, DecodesEveryStringTheLibraryMadeAsTheLibraryDoes) {
    const Json library = Fixture("library.json");
    // Without a minimum, an empty list, such as the one Fixture returns on failure, would pass
    // with nothing checked.
    ASSERT_GE(library.at("made").size(), 10u);
    for (const auto& c : library.at("made")) {
        SCOPED_TRACE(c.at("name").get<std::string>());
        const auto decoded = TcStringDecoder::Decode(c.at("string").get<std::string>());
        ASSERT_TRUE(decoded) << decoded.error;
        // Version, times, CMP, language, list version, purposes, vendors and the rest, field by field.
        const Json ours = engine::sdk::tcf::ToJson(*decoded.model);
        for (const auto& [key, value] : c.at("decoded").items()) EXPECT_EQ(ours[key], value) << key;
        // The loop goes over the library's keys only; equal sizes show that we add none of our
        // own.
        EXPECT_EQ(ours.size(), c.at("decoded").size());
    }
}

TEST(TcStringCodec, OurEncoderGivesTheCommittedStringsAndTheLibraryReadsThemAsMeant) {
    const Json cases = Fixture("cases.json");
    const Json library = Fixture("library.json");
    // The two files are matched by position, so they must be equally long. The string comparison
    // in the loop then shows that each pair is the same case.
    ASSERT_EQ(cases.at("ours").size(), library.at("ours").size());
    for (std::size_t i = 0; i < cases.at("ours").size(); ++i) {
        const Json& c = cases.at("ours")[i];
        SCOPED_TRACE(c.at("name").get<std::string>());
        const TcModel model = ModelOf(c);
        std::string error;
        const auto encoded = TcStringEncoder::Encode(model, &error);
        ASSERT_TRUE(encoded) << error;
        EXPECT_EQ(*encoded, c.at("string").get<std::string>());
        EXPECT_EQ(library.at("ours")[i].at("string"), c.at("string"));
        // What the library read from the string is the model we encoded.
        const Json meant = engine::sdk::tcf::ToJson(model);
        for (const auto& [key, value] : library.at("ours")[i].at("decoded").items()) EXPECT_EQ(meant[key], value) << key;
        const auto back = TcStringDecoder::Decode(*encoded);
        ASSERT_TRUE(back) << back.error;
        // Compares the models themselves, so the string must carry everything the case set.
        EXPECT_EQ(*back.model, model);
    }
}

TEST(TcStringCodec, ReEncodingALibraryStringKeepsItsContent) {
    const Json library = Fixture("library.json");
    for (const auto& c : library.at("made")) {
        SCOPED_TRACE(c.at("name").get<std::string>());
        const auto first = TcStringDecoder::Decode(c.at("string").get<std::string>());
        ASSERT_TRUE(first);
        const auto again = TcStringEncoder::Encode(*first.model);
        ASSERT_TRUE(again);
        const auto second = TcStringDecoder::Decode(*again);
        ASSERT_TRUE(second) << second.error;
        // Compares content and not strings, since our encoder may write the same content in
        // another form, for example ranges in place of flags for a vendor section.
        EXPECT_EQ(engine::sdk::tcf::ToJson(*second.model), engine::sdk::tcf::ToJson(*first.model));
    }
}

// A core segment written field by field, with the vendor-consent section
// left to the caller (`vendors`), then an empty LI section and no
// restrictions unless `tail` says otherwise.
std::string Core(int version, const std::function<void(BitWriter&)>& vendors,
                 const std::function<void(BitWriter&)>& tail = nullptr, int languageLetter = 4) {
    // The fixed fields up to the vendor section add up to 213 bits. A width changed here would
    // shift everything after it.
    BitWriter w;
    w.Write(6, static_cast<std::uint64_t>(version));
    // Both times are counted in steps of 100 ms.
    w.Write(36, 17146656000);
    w.Write(36, 17146656000);
    w.Write(12, 300);
    w.Write(12, 2);
    w.Write(6, 1);
    // Letters count from A = 0 to Z = 25, so 4 and 13 give "EN", and 26 is the first value that is
    // no letter.
    w.Write(6, static_cast<std::uint64_t>(languageLetter));
    w.Write(6, 13);
    w.Write(12, 61);
    w.Write(6, 4);
    w.Write(2, 0b10);
    w.Write(12, 0);
    // The first bit is purpose 1. The upper 11 of the 24 bits are set, so purposes 1 to 11 have
    // consent.
    w.Write(24, 0xFFE000);
    w.Write(24, 0);
    w.WriteBool(false);
    // Two letters of 6 bits, both 0, so the country is "AA".
    w.Write(12, 0);
    vendors(w);
    // A tail replaces all that follows the vendor consents, so it has to write the
    // legitimate-interest section and the restrictions itself if the string is to have them.
    if (tail) {
        tail(w);
    } else {
        w.Write(16, 0);
        w.WriteBool(false);
        w.Write(12, 0);
    }
    return Base64Url::EncodeBits(w.Bits());
}

void EmptyVendors(BitWriter& w) {
    // A maximum id of 0 in flag form is followed by no flags, so an empty section takes 17 bits.
    w.Write(16, 0);
    w.WriteBool(false);
}

// Range entries: the count (the entries' own unless given), then each entry.
void Entries(BitWriter& w, const std::vector<std::pair<int, int>>& entries, int count = -1) {
    // A count above the number of entries promises more than is written, which is how a cut-off
    // list is made.
    w.Write(12, static_cast<std::uint64_t>(count < 0 ? static_cast<int>(entries.size()) : count));
    for (auto [first, last] : entries) {
        // One bit tells a range from a single id: {5, 9} takes 1 + 16 + 16 = 33 bits and {1, 1}
        // takes 1 + 16 = 17. The ends are written as given, so {9, 5} makes a reversed range.
        w.WriteBool(first != last);
        w.Write(16, static_cast<std::uint64_t>(first));
        if (first != last) w.Write(16, static_cast<std::uint64_t>(last));
    }
}

// A vendor section in range form: the maximum id, then the entries.
std::function<void(BitWriter&)> RangeVendors(int maxId, std::vector<std::pair<int, int>> entries, int count = -1) {
    // Captures copies, because the writer is called later, inside Core, when the arguments of this
    // call are gone.
    return [=](BitWriter& w) {
        w.Write(16, static_cast<std::uint64_t>(maxId));
        w.WriteBool(true);
        Entries(w, entries, count);
    };
}

// Differs from giving no tail: the core ends right after the vendor consents, so a promised third
// entry meets the end of the string and not the bits of a following section.
void Nothing(BitWriter&) {}

TEST(TcStringCodec, RefusesMalformedStringsWithTheirReason) {
    const std::string good = Core(2, EmptyVendors);
    // The cases below damage this string or add to it, so it must decode by itself; otherwise they
    // could be refused for another cause.
    ASSERT_TRUE(TcStringDecoder::Decode(good)) << TcStringDecoder::Decode(good).error;
    const std::string library = Fixture("library.json").at("made")[0].at("string");
    ASSERT_TRUE(TcStringDecoder::Decode(library));

    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // A segment's first three bits are its type. "g" is 32, or 100000, so type 4; "I" is 001000,
    // type 1; "c" is 011100, type 3; "A" is type 0. "IAAA" holds 24 bits, enough for a complete
    // empty section, so only its repetition is wrong. "IA" leaves 9 bits after the type where the
    // maximum id needs 16, and "cAAA" leaves 21 where the purposes need 24. Of the library string,
    // 20 characters are 120 bits, short of the 213 fixed ones, while 60 are 360 and end further
    // on.
    const std::vector<Case> cases = {
        {"empty", "", "empty string"},
        {"a character outside base64url", good.substr(0, 10) + "+" + good.substr(11), "not base64url"},
        {"padding", good + "=", "not base64url"},
        {"white space", " " + good, "not base64url"},
        {"core cut in its fixed fields", library.substr(0, 20), "truncated at"},
        {"core cut inside the vendor section", library.substr(0, 60), "truncated at"},
        {"version 1", Core(1, EmptyVendors), "version 1 is not 2"},
        {"version 3", Core(3, EmptyVendors), "version 3 is not 2"},
        {"a language letter past Z", Core(2, EmptyVendors, nullptr, 26), "out of A-Z"},
        {"a flag field longer than the string",
         Core(2, [](BitWriter& w) { w.Write(16, 4000); w.WriteBool(false); }), "truncated at VendorConsents"},
        {"more range entries than the string holds", Core(2, RangeVendors(800, {{1, 1}, {5, 9}}, 3), Nothing),
         "truncated at VendorConsents"},
        {"a reversed range", Core(2, RangeVendors(800, {{9, 5}})), "reversed range 9-5"},
        {"vendor id 0", Core(2, RangeVendors(800, {{0, 3}})), "vendor id 0"},
        {"an id past the section's maximum", Core(2, RangeVendors(20, {{5, 21}})), "past the maximum 20"},
        {"restrictions cut short",
         Core(2, EmptyVendors, [](BitWriter& w) { EmptyVendors(w); w.Write(12, 2); w.Write(6, 2); }),
         "truncated at PubRestriction"},
        {"a reversed restriction range",
         Core(2, EmptyVendors,
              [](BitWriter& w) {
                  // The tail writes the legitimate-interest section first, then one restriction:
                  // purpose 2, type 1 and its range entries.
                  EmptyVendors(w);
                  w.Write(12, 1);
                  w.Write(6, 2);
                  w.Write(2, 1);
                  Entries(w, {{30, 4}});
              }),
         "reversed range 30-4"},
        {"an empty segment after the core", good + ".", "segment 1 is empty"},
        {"an empty core", "." + good, "segment 0 is empty"},
        {"an unknown segment type", good + ".gAAA", "unknown segment type 4"},
        {"segment type 0 after the core", good + ".AAAA", "unknown segment type 0"},
        {"a repeated segment", good + ".IAAA.IAAA", "segment type 1 repeated"},
        {"a disclosed-vendors segment cut short", good + ".IA", "disclosed vendors: truncated"},
        {"a publisher segment cut short", good + ".cAAA", "publisher purposes: truncated"},
        {"longer than any TC string", std::string(TcStringDecoder::kMaxLength + 1, 'A'), "more than"},
    };
    for (const auto& c : cases) {
        const auto r = TcStringDecoder::Decode(c.text);
        EXPECT_FALSE(r) << c.what;
        // Looks for the reason within the message, so a string refused for some other cause does
        // not pass.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(TcStringCodec, EncoderRefusesValuesThatDoNotFitTheirFields) {
    struct Case {
        const char* what;
        std::function<void(TcModel&)> change;
    };
    // Most values are the first one past their field: 4096 is 2^12, 64 is 2^6, 65536 is 2^16,
    // purpose 25 follows 24 bits and special feature 13 follows 12. The late time is 2^36 steps of
    // 100 ms, one more than 36 bits can hold.
    const std::vector<Case> cases = {
        {"version 1", [](TcModel& m) { m.version = 1; }},
        {"a time before 1970", [](TcModel& m) { m.createdMs = -100; }},
        {"a time past 36 bits", [](TcModel& m) { m.lastUpdatedMs = (std::int64_t{1} << 36) * 100; }},
        {"CMP id 4096", [](TcModel& m) { m.cmpId = 4096; }},
        {"consent screen 64", [](TcModel& m) { m.consentScreen = 64; }},
        {"a lower-case language", [](TcModel& m) { m.consentLanguage = "en"; }},
        {"a three-letter country", [](TcModel& m) { m.publisherCountryCode = "GBR"; }},
        {"purpose 25", [](TcModel& m) { m.purposeConsents.Add(25); }},
        {"special feature 13", [](TcModel& m) { m.specialFeatureOptins.Add(13); }},
        {"vendor 65536", [](TcModel& m) { m.vendorLegitimateInterests.Add(65536); }},
        {"custom purpose past the count", [](TcModel& m) {
             // The count allows custom purposes 1 and 2 only, so id 3 has no bit to go to.
             m.publisherTc = engine::sdk::tcf::PublisherTc{};
             m.publisherTc->numCustomPurposes = 2;
             m.publisherTc->customPurposeConsents.Add(3);
         }},
    };
    for (const auto& c : cases) {
        TcModel m;
        // A fresh model encodes, so the one change made after this is what gets it refused.
        ASSERT_TRUE(TcStringEncoder::Encode(m));
        c.change(m);
        std::string error;
        EXPECT_FALSE(TcStringEncoder::Encode(m, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(TcStringCodec, VendorSectionsTakeTheShorterForm) {
    // Flags cost the maximum id in bits; ranges 12 bits plus 17 or 33 an entry.
    struct Case {
        IdSet vendors;
        bool ranges;
    };
    // A tie does not occur here. The empty set needs 0 flag bits against the 12 of an entry count,
    // so it stays in flag form.
    const std::vector<Case> cases = {
        {IdSet{1, 2, 3, 4, 5}, false},  // 5 bits against 12 + 33
        {IdSet{755}, true},             // 755 bits against 12 + 17
        {IdSet{}, false},
    };
    for (const auto& c : cases) {
        TcModel m;
        m.vendorConsents = c.vendors;
        const auto s = TcStringEncoder::Encode(m);
        ASSERT_TRUE(s);
        auto sextets = Base64Url::DecodeSextets(*s, nullptr);
        ASSERT_TRUE(sextets);
        // The encoding bit follows the 213 bits of fixed fields and the 16-bit maximum.
        const std::size_t bit = 213 + 16;
        // Bit 229 lies in sextet 38 (229 / 6) at place 1 from the left, so the sextet is shifted
        // right by 4 to bring it to the lowest place.
        const bool isRange = ((*sextets)[bit / 6] >> (5 - bit % 6)) & 1;
        EXPECT_EQ(isRange, c.ranges) << c.vendors.MaxId();
        // The chosen form must not change which vendors are read back.
        EXPECT_EQ(TcStringDecoder::Decode(*s).model->vendorConsents, c.vendors);
    }
}

TEST(IdSet, KeepsSortedDisjointRanges) {
    struct Case {
        std::vector<std::pair<int, int>> added;
        std::vector<IdSet::Range> expected;
    };
    // Ranges that touch are joined as well as those that overlap: 3-9 fills the gap between 1-2
    // and 10-12 and gives 1-12, and 7-25 joins 5-9 and 20-30 into 5-30. A range that is reversed
    // or starts below 1 is dropped whole, so 0-4 does not leave 1-4 behind.
    const std::vector<Case> cases = {
        {{{1, 1}, {2, 2}, {3, 3}}, {{1, 3}}},
        {{{10, 12}, {1, 2}, {5, 5}}, {{1, 2}, {5, 5}, {10, 12}}},
        {{{10, 12}, {1, 2}, {3, 9}}, {{1, 12}}},
        {{{5, 9}, {20, 30}, {7, 25}}, {{5, 30}}},
        {{{5, 9}, {6, 7}}, {{5, 9}}},
        {{{0, 4}, {8, 3}, {-2, -1}, {2, 2}}, {{2, 2}}},
    };
    for (const auto& c : cases) {
        IdSet s;
        for (auto [first, last] : c.added) s.AddRange(first, last);
        EXPECT_EQ(s.Ranges(), c.expected);
    }
    IdSet s{1, 2, 3, 7};
    // Taking 2 out of 1-3 splits the range, leaving 1 and 3 on their own.
    s.Remove(2);
    // Removing an id that is not in the set changes nothing.
    s.Remove(8);
    EXPECT_EQ(s.Ids(), (std::vector<int>{1, 3, 7}));
    EXPECT_TRUE(s.Has(7));
    EXPECT_FALSE(s.Has(2));
    EXPECT_EQ(s.Size(), 3u);
    EXPECT_EQ(s.MaxId(), 7);
}

}  // namespace
