/*
 * Checks that a record written to bytes reads back equal, and that damaged bytes yield no record.
 * Rec writes and reads its fields in one fixed order, so Write and Read must change together. The
 * second test breaks a valid byte string at computed offsets, which therefore depend on that order
 * and on the header before it.
 */
#include <gtest/gtest.h>

#include "engine/serial/Binary.h"

namespace {
struct Rec {
    static constexpr std::uint32_t kTypeTag = 0x52454331;
    static constexpr std::uint16_t kVersion = 1;
    std::int32_t a = 0;
    std::string name;
    std::vector<std::int32_t> list;
    bool flag = false;
    double x = 0;
    void Write(engine::BinaryWriter& w) const {
        w.I32(a);
        w.String(name);
        w.Count(list.size());
        for (auto v : list) w.I32(v);
        w.Bool(flag);
        w.F64(x);
    }
    bool Read(engine::BinaryReader& r) {
        std::size_t n = 0;
        // The 4 matches the bytes each list element takes. Returning here on a refused count keeps
        // resize from being asked for a huge list.
        if (!r.I32(a) || !r.String(name) || !r.Count(n, 4)) return false;
        list.resize(n);
        for (auto& v : list)
            if (!r.I32(v)) return false;
        return r.Bool(flag) && r.F64(x);
    }
    bool operator==(const Rec&) const = default;
};
}  // namespace

TEST(BinarySerial, RoundTrip) {
    Rec r{-5, "hé", {1, 2, 3}, true, 2.5};
    auto bytes = engine::Serialize(r);
    EXPECT_EQ(engine::Deserialize<Rec>(bytes), r);
}

TEST(BinarySerial, DamagedInputsGiveTheDefault) {
    Rec r{7, "word", {9, 8}, true, 1.0};
    const std::string good = engine::Serialize(r);
    std::string hugeCount = good;
    // The list count sits after magic(4) tag(4) version(2) a(4) name(4+4).
    for (int i = 0; i < 4; ++i) hugeCount[22 + i] = '\xff';
    std::string badBool = good;
    // The bool is followed by the 8-byte double: 22 + 4 (count) + 8 (list) + 1 + 8 = 43 bytes, so
    // it sits at 43 - 9 = 34.
    badBool[good.size() - 9] = 7;
    std::string otherVersion = good;
    otherVersion[8] = 2;
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"magic only", good.substr(0, 4)},
        {"truncated", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"foreign", "{\"json\": true}"},
        {"huge count", hugeCount},
        {"bool not 0 or 1", badBool},
        {"other version", otherVersion},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(engine::TryDeserialize<Rec>(bytes)) << what;
        EXPECT_EQ(engine::Deserialize<Rec>(bytes), Rec{}) << what;
    }
}
