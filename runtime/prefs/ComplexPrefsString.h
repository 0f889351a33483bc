#pragma once
// A text kind, stored as a text entry.

#include <string>

#include "runtime/prefs/ComplexPrefsValue.h"

namespace lm {

class ComplexPrefsString : public ComplexPrefsValue<std::string> {
public:
    using ComplexPrefsValue::ComplexPrefsValue;

    void Save() override { engine::PlayerPrefs::SetString(Key, RealValue()); }
    std::string Load(std::string defaultValue) override { return engine::PlayerPrefs::GetString(Key, defaultValue); }
};

}  // namespace lm
