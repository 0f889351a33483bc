#pragma once
// A date in the preference store, in the encoding of PlayerPrefsExtensions.
// A missing key reads as the default, which is not written.

#include "runtime/DateTime.h"
#include "runtime/prefs/PrefsValue.h"

namespace lm {

class PrefsDateTime : public PrefsValue<DateTime> {
public:
    using PrefsValue::PrefsValue;
    void Save() override;
    // A stored text that is not a date reads as the default (with a warning).
    DateTime Load(const DateTime& defaultValue) override;
};

}  // namespace lm
