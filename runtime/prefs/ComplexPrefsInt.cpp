#include "runtime/prefs/ComplexPrefsInt.h"

#include <cmath>
#include <limits>

namespace lm {
namespace {
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
}  // namespace

void ComplexPrefsInt::Save() { engine::PlayerPrefs::SetInt(Key, RealValue()); }

std::int32_t ComplexPrefsInt::Load(std::int32_t defaultValue) { return engine::PlayerPrefs::GetInt(Key, defaultValue); }

void ComplexPrefsInt::Add(std::int32_t delta, bool changeVisible) {
    Set(Wrap(static_cast<std::int64_t>(GetValue()) + delta), changeVisible);
}

void ComplexPrefsInt::Multiply(std::int32_t mult, bool changeVisible) {
    Set(Wrap(static_cast<std::int64_t>(GetValue()) * mult), changeVisible);
}

void ComplexPrefsInt::Multiply(float mult, bool changeVisible) {
    const float product = static_cast<float>(GetValue()) * mult;
    std::int32_t result = 0;
    if (std::isnan(product)) result = 0;
    else if (product >= 2147483648.0f) result = std::numeric_limits<std::int32_t>::max();
    else if (product <= -2147483648.0f) result = std::numeric_limits<std::int32_t>::min();
    else result = static_cast<std::int32_t>(product);
    Set(result, changeVisible);
}

ComplexPrefsInt& ComplexPrefsInt::operator++() {
    Add(1, true);
    return *this;
}

}  // namespace lm
