#pragma once
// A flag in the preference store: integer 1 or 0, true only for exactly 1.

#include "runtime/prefs/PrefsValue.h"

namespace lm {

class PrefsBool : public PrefsValue<bool> {
public:
    using PrefsValue::PrefsValue;
    void Save() override;
    bool Load(const bool& defaultValue) override;
};

}  // namespace lm
