#pragma once
// The flags of the analytics services; a mask is any combination.

#include <array>
#include <cstdint>

namespace lm {

enum class AnalyticPlatforms : std::uint32_t {
    None = 0,
    Firebase = 1,
    Adjust = 2,
    Facebook = 4,
    Engine = 8,
    Huawei = 128,
};

constexpr AnalyticPlatforms operator|(AnalyticPlatforms a, AnalyticPlatforms b) {
    return static_cast<AnalyticPlatforms>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr AnalyticPlatforms operator&(AnalyticPlatforms a, AnalyticPlatforms b) {
    return static_cast<AnalyticPlatforms>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr AnalyticPlatforms operator~(AnalyticPlatforms a) {
    return static_cast<AnalyticPlatforms>(~static_cast<std::uint32_t>(a));
}
constexpr bool HasFlag(AnalyticPlatforms mask, AnalyticPlatforms flag) {
    return (mask & flag) == flag && flag != AnalyticPlatforms::None;
}

// The order in which adapters are created and events are routed.
inline constexpr std::array<AnalyticPlatforms, 5> kAnalyticPlatformsOrder = {
    AnalyticPlatforms::Firebase, AnalyticPlatforms::Adjust, AnalyticPlatforms::Facebook, AnalyticPlatforms::Engine,
    AnalyticPlatforms::Huawei};

const char* AnalyticPlatformName(AnalyticPlatforms flag);

}  // namespace lm
