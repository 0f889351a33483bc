/*
 * Does saturating arithmetic on the cached integer, each result going through Set, which saves it
 * and raises OnUpdate.
 */
#include "runtime/prefs/PrefsInt.h"

#include "engine/prefs/PlayerPrefs.h"
#include "runtime/prefs/SaturatedInt32.h"

namespace lm {

void PrefsInt::Save() { engine::PlayerPrefs::SetInt(_key, Value()); }

std::int32_t PrefsInt::Load(const std::int32_t& defaultValue) {
    return engine::PlayerPrefs::GetInt(_key, defaultValue);
}

void PrefsInt::Add(std::int32_t delta) { Set(SaturatedInt32::From(std::int64_t{Value()} + delta)); }

void PrefsInt::Multiply(std::int32_t mult) { Set(SaturatedInt32::From(std::int64_t{Value()} * mult)); }

void PrefsInt::Multiply(float mult) {
    // Zero times infinity is not a number either, so the fallback then keeps the 0.
    Set(SaturatedInt32::From(static_cast<float>(Value()) * mult).value_or(Value()));
}

PrefsInt& PrefsInt::operator++() {
    Add(1);
    return *this;
}

}  // namespace lm
