#pragma once
// A text value in the preference store.

#include <string>

#include "runtime/prefs/PrefsValue.h"

namespace lm {

class PrefsString : public PrefsValue<std::string> {
public:
    using PrefsValue::PrefsValue;
    void Save() override;
    std::string Load(const std::string& defaultValue) override;
};

}  // namespace lm
