#include "runtime/prefs/PrefsInt.h"

#include <cmath>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"

namespace lm {
namespace {
constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
constexpr auto kMax = std::numeric_limits<std::int32_t>::max();

std::int32_t Saturate(std::int64_t v) {
    if (v < kMin) return kMin;
    if (v > kMax) return kMax;
    return static_cast<std::int32_t>(v);
}
}  // namespace

void PrefsInt::Save() { engine::PlayerPrefs::SetInt(_key, Value()); }

std::int32_t PrefsInt::Load(const std::int32_t& defaultValue) {
    return engine::PlayerPrefs::GetInt(_key, defaultValue);
}

void PrefsInt::Add(std::int32_t delta) { Set(Saturate(std::int64_t{Value()} + delta)); }

void PrefsInt::Multiply(std::int32_t mult) { Set(Saturate(std::int64_t{Value()} * mult)); }

void PrefsInt::Multiply(float mult) {
    const float product = static_cast<float>(Value()) * mult;
    if (std::isnan(product)) {
        Set(Value());
        return;
    }
    // 2^31 is exact in single precision; everything at or above it is out of range.
    if (product >= 2147483648.0f) {
        Set(kMax);
    } else if (product < -2147483648.0f) {
        Set(kMin);
    } else {
        Set(static_cast<std::int32_t>(product));
    }
}

PrefsInt& PrefsInt::operator++() {
    Add(1);
    return *this;
}

}  // namespace lm
