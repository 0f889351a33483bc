#pragma once
// A 32-bit float kind, stored as a float entry.

#include "runtime/prefs/ComplexPrefsValue.h"

namespace lm {

class ComplexPrefsFloat : public ComplexPrefsValue<float> {
public:
    using ComplexPrefsValue::ComplexPrefsValue;

    void Save() override { engine::PlayerPrefs::SetFloat(Key, RealValue()); }
    float Load(float defaultValue) override { return engine::PlayerPrefs::GetFloat(Key, defaultValue); }
};

}  // namespace lm
