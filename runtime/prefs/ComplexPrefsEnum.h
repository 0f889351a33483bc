#pragma once
// An enumeration kind, stored as the member's number in an integer entry. A
// stored number reads back as the member with that number, declared or not.

#include <cstdint>
#include <type_traits>

#include "runtime/prefs/ComplexPrefsValue.h"

namespace lm {

template <typename T>
    requires std::is_enum_v<T>
class ComplexPrefsEnum : public ComplexPrefsValue<T> {
public:
    using ComplexPrefsValue<T>::ComplexPrefsValue;

    static std::int32_t ConvertToInt(T value) { return static_cast<std::int32_t>(value); }

    void Save() override { engine::PlayerPrefs::SetInt(this->Key, ConvertToInt(this->RealValue())); }
    T Load(T defaultValue) override {
        return static_cast<T>(engine::PlayerPrefs::GetInt(this->Key, ConvertToInt(defaultValue)));
    }
};

}  // namespace lm
