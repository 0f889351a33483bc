/*
 * Draws a random integer from the engine's source after rejecting reversed bounds with an
 * exception that names both.
 */
#include "runtime/extensions/IEnumerableExtensions.h"

#include <fmt/format.h>

#include "engine/core/Random.h"

namespace lm {

int IEnumerableExtensions::IntRandom(int minInclusive, int maxExclusive) {
    if (maxExclusive < minInclusive)
        throw std::invalid_argument(
            fmt::format("IntRandom: upper bound {} is below lower bound {}", maxExclusive, minInclusive));
    return engine::Random::Range(minInclusive, maxExclusive);
}

}  // namespace lm
