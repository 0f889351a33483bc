#pragma once
// A 32-bit integer with a visible copy (coins, lives, completed levels).

#include <cstdint>
#include <string>

#include "runtime/prefs/ComplexPrefsValue.h"

namespace lm {

class ComplexPrefsInt : public ComplexPrefsValue<std::int32_t> {
public:
    using ComplexPrefsValue::ComplexPrefsValue;
    // The visible value in decimal.
    std::string ToString() { return std::to_string(GetVisibleValue()); }

protected:
    void Save() override { engine::PlayerPrefs::SetInt(Key, CurrentValue()); }
    std::int32_t Load(const std::int32_t& defaultValue) override { return engine::PlayerPrefs::GetInt(Key, defaultValue); }
};

}  // namespace lm
