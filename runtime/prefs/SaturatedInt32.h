#pragma once
// 32-bit results of the integer prefs values' arithmetic: beyond the range
// they stop at its nearest end instead of wrapping, so a full balance never
// turns negative.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace lm {

struct SaturatedInt32 {
    static constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

    // A sum or product of two 32-bit integers, computed in 64 bits.
    static std::int32_t From(std::int64_t v) {
        if (v < kMin) return kMin;
        if (v > kMax) return kMax;
        return static_cast<std::int32_t>(v);
    }
    // Truncated toward zero; nullopt for a value that is not a number.
    static std::optional<std::int32_t> From(float v) {
        if (std::isnan(v)) return std::nullopt;
        // 2^31 is exact in single precision; everything at or above it is out of range.
        if (v >= 2147483648.0f) return kMax;
        if (v <= -2147483648.0f) return kMin;
        return static_cast<std::int32_t>(v);
    }
};

}  // namespace lm
