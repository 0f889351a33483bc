#pragma once
// Facts about an enumeration whose members are declared with LM_ENUM_NAMES:
// a random member, the largest and smallest member numbers, the count.

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "engine/core/NamedEnum.h"
#include "engine/core/Random.h"

namespace lm {

template <typename T>
class Enum {
    static_assert(std::is_enum_v<T>, "T must be an enumerated type");
    static_assert(engine::NamedEnum<T>, "T must declare its members with LM_ENUM_NAMES");

public:
    Enum() = delete;

    // One declared member, each position of the member list equally likely
    // (the engine's random source).
    static T GetRandom() {
        const auto& values = engine::EnumTraits<T>::values;
        return values[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(values.size())))];
    }
    static std::int32_t GetMax() {
        const auto& values = engine::EnumTraits<T>::values;
        return static_cast<std::int32_t>(*std::max_element(values.begin(), values.end()));
    }
    static std::int32_t GetMin() {
        const auto& values = engine::EnumTraits<T>::values;
        return static_cast<std::int32_t>(*std::min_element(values.begin(), values.end()));
    }
    static int GetCount() { return static_cast<int>(engine::EnumTraits<T>::values.size()); }
};

}  // namespace lm
