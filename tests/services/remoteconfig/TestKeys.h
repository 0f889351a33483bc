/*
 * Provides two key enumerations and their default tables, covering whole-number, text and
 * fractional values, so tests can check typed reads, refused values and two separate key sets.
 */
#pragma once
// Small key enumerations and tables for the remote-config tests.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/NamedEnum.h"
#include "services/remoteconfig/RemoteConfigValue.h"
#include "services/remoteconfig/RemoteValueValidators.h"

namespace lmtest {

enum class TestKey { coins, title, ratio, payload, flag };
enum class OtherKey { delay, label };

struct Payload {
    int size = 0;
};
// A missing or non-numeric size throws here, so a payload that does not fit is an error and not a
// size of 0.
inline void from_json(const engine::Json& j, Payload& p) { p.size = j.at("size").get<int>(); }

inline std::map<TestKey, lm::RemoteConfigValue> TestTable() {
    using lm::RemoteConfigValue;
    using V = lm::RemoteValueValidators;
    std::map<TestKey, RemoteConfigValue> t;
    // Carries the table's one validator: 0 and above pass, so a fetched -1 would be refused in
    // favour of 50.
    t.emplace(TestKey::coins, RemoteConfigValue(std::int32_t{50}, "coins",
                                                [](const RemoteConfigValue& v) { return V::IsGreaterOrEqualThen(v, 0); }));
    t.emplace(TestKey::title, RemoteConfigValue(std::string("hello"), "title"));
    t.emplace(TestKey::ratio, RemoteConfigValue(0.25f, "ratio"));
    // JSON kept as text, in the shape that from_json above reads: size 3.
    t.emplace(TestKey::payload, RemoteConfigValue(std::string(R"({"size":3})"), "payload"));
    // A whole number that tests also read as a bool, where 1 is true.
    t.emplace(TestKey::flag, RemoteConfigValue(std::int32_t{1}, "flag"));
    return t;
}

inline std::map<OtherKey, lm::RemoteConfigValue> OtherTable() {
    using lm::RemoteConfigValue;
    std::map<OtherKey, RemoteConfigValue> t;
    t.emplace(OtherKey::delay, RemoteConfigValue(std::int32_t{7}, "delay"));
    t.emplace(OtherKey::label, RemoteConfigValue(std::string("x"), "label"));
    return t;
}

}  // namespace lmtest

// Stands outside the namespace, hence the full type names. A key added to an enumeration has to be
// added to its list too.
LM_ENUM_NAMES(lmtest::TestKey, coins, title, ratio, payload, flag)
LM_ENUM_NAMES(lmtest::OtherKey, delay, label)
