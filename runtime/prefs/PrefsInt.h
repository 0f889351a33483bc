#pragma once
// A 32-bit integer in the preference store. Add, Multiply and the increment
// write through Set; results beyond the 32-bit range stop at its nearest end.

#include <cstdint>

#include "runtime/prefs/PrefsValue.h"

namespace lm {

class PrefsInt : public PrefsValue<std::int32_t> {
public:
    using PrefsValue::PrefsValue;
    void Save() override;
    std::int32_t Load(const std::int32_t& defaultValue) override;

    void Add(std::int32_t delta);
    void Multiply(std::int32_t mult);
    // In single precision, truncated toward zero; a multiplier that is not a
    // number leaves the value as it is.
    void Multiply(float mult);
    PrefsInt& operator++();
    operator std::int32_t() { return Value(); }
};

}  // namespace lm
