#pragma once
// The game's one random source. Seeded by --seed, else from the clock.
// Main thread only.

#include <cstdint>
#include <random>
#include <string>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1).
    static double Value();
    static std::uint64_t Next64();
    // A random version-4 GUID in lower-case hex with dashes.
    static std::string Guid();
    static std::mt19937_64& Engine();
};

}  // namespace engine
