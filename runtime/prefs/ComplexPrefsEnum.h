#pragma once
// An enumeration kind, stored as the member's number in an integer entry. A
// stored number reads back as the value with that number, declared or not.
//
// Only enumerations with a fixed underlying type are taken (every scoped one,
// and an unscoped one declared with ": type"): any number of that type is one
// of their values. Without a fixed type a number beyond the members' range is
// no value at all, and a tampered store could hand one in.

#include <cstdint>
#include <type_traits>

#include "runtime/prefs/ComplexPrefsValue.h"

namespace lm {

// Direct-list-initialisation from the underlying type compiles only for an
// enumeration with a fixed underlying type.
template <typename T>
concept EnumWithFixedType = std::is_enum_v<T> && requires(std::underlying_type_t<T> number) { T{number}; };

template <EnumWithFixedType T>
class ComplexPrefsEnum : public ComplexPrefsValue<T> {
public:
    using ComplexPrefsValue<T>::ComplexPrefsValue;

    static std::int32_t ConvertToInt(T value) { return static_cast<std::int32_t>(value); }

    void Save() override { engine::PlayerPrefs::SetInt(this->Key, ConvertToInt(this->RealValue())); }
    T Load(T defaultValue) override {
        const std::int32_t stored = engine::PlayerPrefs::GetInt(this->Key, ConvertToInt(defaultValue));
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(stored));
    }
};

}  // namespace lm
