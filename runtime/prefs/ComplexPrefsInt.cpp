/*
 * Does integer arithmetic on the real value, which GetValue loads on first use, and passes the
 * result to Set to be saved.
 */
#include "runtime/prefs/ComplexPrefsInt.h"

#include "runtime/prefs/SaturatedInt32.h"

namespace lm {

void ComplexPrefsInt::Save() { engine::PlayerPrefs::SetInt(Key, RealValue()); }

std::int32_t ComplexPrefsInt::Load(std::int32_t defaultValue) { return engine::PlayerPrefs::GetInt(Key, defaultValue); }

void ComplexPrefsInt::Add(std::int32_t delta, bool changeVisible) {
    Set(SaturatedInt32::From(std::int64_t{GetValue()} + delta), changeVisible);
}

void ComplexPrefsInt::Multiply(std::int32_t mult, bool changeVisible) {
    Set(SaturatedInt32::From(std::int64_t{GetValue()} * mult), changeVisible);
}

void ComplexPrefsInt::Multiply(float mult, bool changeVisible) {
    // A float holds whole numbers exactly only up to 16777216, so 16777217 times 1.0f is saved as
    // 16777216.
    Set(SaturatedInt32::From(static_cast<float>(GetValue()) * mult).value_or(0), changeVisible);
}

ComplexPrefsInt& ComplexPrefsInt::operator++() {
    Add(1, true);
    return *this;
}

}  // namespace lm
