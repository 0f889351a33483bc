#pragma once
// A 32-bit integer kind, stored as an integer entry, with arithmetic through Set.

#include <cstdint>

#include "runtime/prefs/ComplexPrefsValue.h"

namespace lm {

class ComplexPrefsInt : public ComplexPrefsValue<std::int32_t> {
public:
    using ComplexPrefsValue::ComplexPrefsValue;

    void Save() override;
    std::int32_t Load(std::int32_t defaultValue) override;

    // Results beyond the 32-bit range stop at its nearest end.
    void Add(std::int32_t delta, bool changeVisible);
    void Multiply(std::int32_t mult, bool changeVisible);
    // In single precision, truncated toward zero; a product that is not a
    // number gives 0.
    void Multiply(float mult, bool changeVisible);
    // Adds 1 and moves the visible value too.
    ComplexPrefsInt& operator++();
    operator std::int32_t() { return GetValue(); }
};

}  // namespace lm
