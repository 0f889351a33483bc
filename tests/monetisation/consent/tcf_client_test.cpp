// The TCF client: its model from the "TcfConfig" asset and from a document in
// the global-vendor-list form (the synthetic list of the codec fixtures), the
// readers' defaults, and the parser's purposes resolved against the model.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/sdk/tcf/TcStringEncoder.h"
#include "monetisation/consent/TcfClient.h"
#include "monetisation/consent/TcfScriptable.h"
#include "runtime/DateTime.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace {

using lm::TcfClient;
using engine::Json;

// Read from the source tree at run time, so the tests need the sources present; the codec tests
// use the same document.
std::string VendorListFixture() {
    return lmtest::ReadFile(lmtest::SourceDir() + "/tests/engine/sdk/tcf/fixtures/vendor-list.json");
}

// Sets only the two purpose lists and leaves the rest of the model at its defaults. The result is
// dereferenced unchecked, so callers must pass sets that the encoder can encode.
std::string Encoded(const engine::sdk::tcf::IdSet& consents, const engine::sdk::tcf::IdSet& legitimate = {}) {
    engine::sdk::tcf::TcModel m;
    m.purposeConsents = consents;
    m.purposeLegitimateInterests = legitimate;
    return *engine::sdk::tcf::TcStringEncoder::Encode(m);
}

// Gives the ids in the collection's own iteration order; the tests compare them with ascending
// lists.
std::vector<int> Keys(const engine::sdk::tcf::PurposeCollection& c) {
    std::vector<int> out;
    for (const auto& [id, p] : c) out.push_back(id);
    return out;
}

TEST(TcfClient, TheShippedAssetListsTheElevenPurposes) {
    // The client is one instance for the whole process, so this holds only while no earlier test
    // has initialized it. That is why this test has to run before the others here.
    EXPECT_EQ(TcfClient::I().GetParser(), nullptr) << "no parser before Initialize";
    const auto asset = lm::TcfScriptable::Load();
    ASSERT_TRUE(asset);
    TcfClient::I().Initialize(*asset);
    const auto list = TcfClient::I().GetVendorList();
    // The sections of a list are optional, so presence is asserted before any of them is
    // dereferenced.
    ASSERT_TRUE(list && list->purposes);
    EXPECT_EQ(list->purposes->size(), 11u);
    EXPECT_EQ(list->purposes->at(1).name, "Store and/or access information on a device");
    EXPECT_FALSE(list->purposes->at(1).rightToObject);
    EXPECT_TRUE(list->purposes->at(2).rightToObject);
    EXPECT_FALSE(list->vendors) << "vendors and stacks stay empty";
    // The asset has eleven purposes, so 12 and 20 are dropped from the consents and 24 from the
    // legitimate interests. The string itself still carries them; they disappear when the parser
    // looks each id up in the model.
    const auto parsed = TcfClient::I().GetParser()->Parse(Encoded({1, 5, 11, 12, 20}, {2, 24}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Keys(parsed.parsed->purposeConsents), (std::vector<int>{1, 5, 11})) << "ids the list lacks drop out";
    EXPECT_EQ(Keys(parsed.parsed->purposeLegitimateInterests), std::vector<int>{2});
}

TEST(TcfClient, AnAssetsTimeIsUnixMillisecondsAndEachInitializeReplacesTheModel) {
    struct Case {
        // The second case by hand: 1714665928 seconds are 19,845 whole days, which reach 2 May
        // 2024, and 57,928 seconds more, which are 16:05:28.
        std::int64_t lastUpdated;
        lm::DateTime expected;
    };
    const std::vector<Case> cases = {
        {0, lm::DateTime(1970, 1, 1, 0, 0, 0, lm::DateTimeKind::Utc)},
        {1714665928000, lm::DateTime(2024, 5, 2, 16, 5, 28, lm::DateTimeKind::Utc)},
    };
    for (const auto& c : cases) {
        lm::TcfScriptable asset = lm::TcfScriptable::FromJson(
            Json{{"VendorListVersion", 7}, {"LastUpdated", c.lastUpdated},
                 {"Purposes", Json::array({{{"Id", 3}, {"Name", "Three"}}, {{"Name", "no id"}}})}});
        // Nothing is reset between the passes: the second call must replace the date that the
        // first one set.
        TcfClient::I().Initialize(asset);
        const auto list = TcfClient::I().GetVendorList();
        EXPECT_EQ(lm::DateTime::FromUnixMilliseconds(list->lastUpdatedMs), c.expected);
        EXPECT_EQ(list->vendorListVersion, 7);
        EXPECT_EQ(Keys(*list->purposes), std::vector<int>{3}) << "a purpose without an id is left out";
    }
}

TEST(TcfClient, BuildsTheModelOfAGlobalVendorList) {
    ASSERT_TRUE(TcfClient::I().Initialize(VendorListFixture()));
    const auto list = TcfClient::I().GetVendorList();
    EXPECT_EQ(list->gvlSpecificationVersion, 3);
    EXPECT_EQ(list->vendorListVersion, 61);
    EXPECT_EQ(list->tcfPolicyVersion, 4);
    EXPECT_EQ(list->lastUpdatedMs, 1714665928000);
    ASSERT_TRUE(list->purposes && list->specialPurposes && list->features && list->specialFeatures);
    EXPECT_EQ(list->purposes->size(), 11u);
    EXPECT_EQ(list->specialPurposes->size(), 3u);
    EXPECT_EQ(list->features->size(), 3u);
    EXPECT_EQ(list->specialFeatures->size(), 2u);
    EXPECT_FALSE(list->purposes->at(4).consentable) << "the list's records carry no such flag";
    ASSERT_TRUE(list->stacks);
    // Stacks name purposes by id in the document; the model holds the resolved records, so the
    // keys show which lookups succeeded.
    EXPECT_EQ(Keys(list->stacks->at(2).purposes), (std::vector<int>{2, 7}));
    EXPECT_EQ(list->stacks->at(1).specialFeatures.size(), 2u);
    ASSERT_TRUE(list->vendors);
    EXPECT_EQ(list->vendors->size(), 18u);
    const auto& one = list->vendors->at(1);
    EXPECT_EQ(one.name, "Synthetic Ads One");
    EXPECT_EQ(Keys(one.purposes), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(one.specialPurposes.size(), 2u);
    EXPECT_EQ(one.features.size(), 2u);
    EXPECT_EQ(one.specialFeatures.size(), 1u);
    EXPECT_FALSE(one.deletedDateMs) << "a vendor without deletedDate has no deletion date";
    // This is a whole number of days, 19,681, and so midnight UTC on 20 November 2023.
    EXPECT_EQ(list->vendors->at(9).deletedDateMs, std::optional<std::int64_t>(1700438400000));
    EXPECT_EQ(list->vendors->at(8).overflow.httpGetLimit, 0) << "read from the vendor itself, not its overflow";
}

TEST(TcfClient, VendorsSkipIdsTheirLookupsLack) {
    // A small document with irregular parts: purpose 2 spells its fields in other cases, the
    // vendor names ids that cannot be resolved, and its date does not read. None of this may make
    // Initialize fail.
    const std::string doc = R"({
        "purposes": {"1": {"id": 1, "name": "One"}, "2": {"ID": 2, "NAME": "Two", "Consentable": true}},
        "vendors": {"5": {"id": 5, "name": "V", "purposes": [1, 2, 3, "4"], "features": [1],
                          "httpGetLimit": 32, "deletedDate": "not a date"}}})";
    ASSERT_TRUE(TcfClient::I().Initialize(doc));
    const auto list = TcfClient::I().GetVendorList();
    EXPECT_EQ(list->purposes->at(2).name, "Two") << "field names match without regard to case";
    EXPECT_TRUE(list->purposes->at(2).consentable);
    const auto& v = list->vendors->at(5);
    EXPECT_EQ(Keys(v.purposes), (std::vector<int>{1, 2})) << "purpose 3 is not in the list, \"4\" is no number";
    EXPECT_TRUE(v.features.empty()) << "the list has no features section";
    // The limit stands directly on the vendor in the document but ends up in the model's overflow
    // record.
    EXPECT_EQ(v.overflow.httpGetLimit, 32);
    // A date that cannot be read counts as no date, and the vendor itself is kept.
    EXPECT_FALSE(v.deletedDateMs);
    EXPECT_FALSE(list->stacks);
    // The document gives no update time, so the field stays at 0, the same value that the epoch
    // itself would give.
    EXPECT_EQ(list->lastUpdatedMs, 0);
}

TEST(TcfClient, ADocumentThatIsNoObjectLeavesTheModelAsItWas) {
    ASSERT_TRUE(TcfClient::I().Initialize(VendorListFixture()));
    // Taken before the bad documents, to show that a failed call keeps the earlier list and does
    // not clear it.
    const auto before = TcfClient::I().GetVendorList();
    lmtest::LogCapture log;
    // Two sorts of failure are covered: text that does not parse, such as the object cut off after
    // its colon, and valid JSON of another type, such as the array.
    for (const char* bad : {"", "[1, 2]", "{\"purposes\":", "\"text\""})
        EXPECT_FALSE(TcfClient::I().Initialize(std::string(bad))) << bad;
    EXPECT_EQ(TcfClient::I().GetVendorList(), before);
    // One message for each of the four rejected documents, whichever way it failed.
    EXPECT_EQ(log.Count({"[TcfClient]", "not a JSON object"}), 4);
}

TEST(TcfClient, ReadersGiveTheirDefaultsForMissingOrMistypedValues) {
    const Json c = Json::parse(R"({"n": 12, "f": 2.6, "s": "17", "bad": "x", "big": 9999999999, "t": "text",
                                   "num": 5, "arr": [1, "2", 3.5, 4], "notArr": 3, "none": null})");
    struct Number {
        const char* key;
        int value;
    };
    // Fractions are rounded, so 2.6 gives 3, and a string of digits is converted, so "17" gives
    // 17. 9999999999 is above the largest 32-bit value, 2147483647, and gives 0 instead of a
    // wrapped number. Missing, null and mistyped values also give 0, so a caller cannot tell them
    // from a real 0.
    for (const auto& [key, value] : std::vector<Number>{
             {"n", 12}, {"f", 3}, {"s", 17}, {"bad", 0}, {"big", 0}, {"missing", 0}, {"none", 0}, {"arr", 0}})
        EXPECT_EQ(TcfClient::ReadJsonNumber(c, key), value) << key;
    EXPECT_EQ(TcfClient::ReadJsonString(c, "t"), std::optional<std::string>("text"));
    EXPECT_EQ(TcfClient::ReadJsonString(c, "num"), std::optional<std::string>("5"));
    EXPECT_EQ(TcfClient::ReadJsonString(c, "missing"), std::nullopt);
    // Array elements are read more strictly than single numbers: "2" and 3.5 are skipped, neither
    // converted nor rounded, and the integers after them are still read.
    EXPECT_EQ(TcfClient::ReadJsonIntArray(c, "arr"), (std::vector<int>{1, 4}));
    EXPECT_TRUE(TcfClient::ReadJsonIntArray(c, "notArr").empty());
    EXPECT_TRUE(TcfClient::ReadJsonIntArray(c, "missing").empty());
    // A missing section gives no collection at all, unlike a missing id array, which gives an
    // empty one.
    EXPECT_FALSE(TcfClient::ReadPurposes(c, "missing"));
    EXPECT_FALSE(TcfClient::ReadFeature(c, "missing"));
    EXPECT_TRUE(TcfClient::ReadPurposeCollection({1, 2}, std::nullopt).empty()) << "no lookup: every id skipped";
    const auto p = TcfClient::ReadPurpose(Json{{"id", 4}, {"name", "Four"}});
    EXPECT_EQ(p.id, 4);
    EXPECT_EQ(p.name, "Four");
    // Read by itself, a record without the two flags gets true for both, whereas purpose 4 of the
    // whole vendor list above comes out as not consentable.
    EXPECT_TRUE(p.consentable && p.rightToObject);
}

TEST(TcfClient, DatesInTheListsFormAreReadWithTheirOffsets) {
    struct Case {
        const char* text;
        // An empty optional marks text that does not read, because 0 is a valid result: it is the
        // epoch, as one case shows.
        std::optional<std::int64_t> ms;
    };
    // An offset is subtracted to reach UTC: 18:05:28+02:00 is 16:05:28Z, and -23:59 adds 86,340
    // seconds, from 1714665928000 to 1714752268000. A time without an offset is taken as UTC.
    // Offset hours of 24 or minutes of 60 are refused, as are a bare date and trailing text.
    const std::vector<Case> cases = {
        {"2024-05-02T16:05:28Z", 1714665928000},
        {"2024-05-02T16:05:28.25Z", 1714665928250},
        {"2024-05-02T18:05:28+02:00", 1714665928000},
        {"2024-05-02T16:05:28", 1714665928000},
        {"1970-01-01T00:00:00Z", 0},
        {"2024-13-02T16:05:28Z", std::nullopt},
        {"2024-05-02", std::nullopt},
        {"2024-05-02T16:05:28Zjunk", std::nullopt},
        {"2024-05-02T16:05:28-23:59", 1714752268000},
        {"2024-05-02T16:05:28+24:00", std::nullopt},
        {"2024-05-02T16:05:28+02:60", std::nullopt},
        {"0000-01-01T00:00:00+99:99", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TcfClient::ParseDate(c.text), c.ms) << c.text;
}

}  // namespace
