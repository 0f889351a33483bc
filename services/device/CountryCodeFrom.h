#pragma once
// The steps of the country lookup, as flags: the geolocation plugin, the
// geo-IP web service, the device region.

#include <cstdint>

namespace lm {

enum class CountryCodeFrom : std::int32_t {
    sim = 1,
    service = 2,
    local = 4,
};

constexpr CountryCodeFrom operator|(CountryCodeFrom a, CountryCodeFrom b) {
    return static_cast<CountryCodeFrom>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(CountryCodeFrom mask, CountryCodeFrom flag) {
    return (static_cast<std::int32_t>(mask) & static_cast<std::int32_t>(flag)) != 0;
}

}  // namespace lm
