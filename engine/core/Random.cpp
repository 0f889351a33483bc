/*
 * Draws numbers and GUIDs from one 64-bit Mersenne Twister, held with its seed in a function-local
 * static that two clocks seed on first use. Each draw moves that shared engine on, so repeating a
 * run takes the same seed and the same order of calls, draws made directly through Engine()
 * included.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <fmt/format.h>

namespace engine {
namespace {
struct State {
    std::uint64_t seed;
    std::mt19937_64 rng;
    State() : seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())),
              rng(seed) {}
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    S().seed = seed;
    S().rng.seed(seed);
}
std::uint64_t Random::CurrentSeed() { return S().seed; }
std::mt19937_64& Random::Engine() { return S().rng; }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so the engine does not move on.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<long long> d(minInclusive, static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(d(S().rng));
}
float Random::Range(float minInclusive, float maxInclusive) {
    // Written as a negation so that a NaN bound also ends here.
    if (!(maxInclusive > minInclusive)) return minInclusive;
    // The draw excludes the upper bound, but narrowing the double to float can round up to it.
    std::uniform_real_distribution<double> d(minInclusive, maxInclusive);
    return static_cast<float>(d(S().rng));
}
double Random::Value() {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return d(S().rng);
}
std::uint64_t Random::Next64() { return S().rng(); }

std::string Random::Guid() {
    std::uint64_t a = Next64(), b = Next64();
    a = (a & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
    b = (b & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 1
    // The high 32, middle 16 and low 16 bits of a fill the first three groups; b gives its top 16
    // and low 48 bits.
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", static_cast<std::uint32_t>(a >> 32),
                       static_cast<std::uint32_t>((a >> 16) & 0xFFFF), static_cast<std::uint32_t>(a & 0xFFFF),
                       static_cast<std::uint32_t>(b >> 48), b & 0xFFFFFFFFFFFFULL);
}

}  // namespace engine
