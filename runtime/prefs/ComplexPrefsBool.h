#pragma once
// A boolean kind, stored as the integer 1 or 0; only a stored 1 reads as true.

#include "runtime/prefs/ComplexPrefsValue.h"

namespace lm {

class ComplexPrefsBool : public ComplexPrefsValue<bool> {
public:
    using ComplexPrefsValue::ComplexPrefsValue;

    void Save() override { engine::PlayerPrefs::SetInt(Key, RealValue() ? 1 : 0); }
    bool Load(bool defaultValue) override { return engine::PlayerPrefs::GetInt(Key, defaultValue ? 1 : 0) == 1; }
};

}  // namespace lm
