/*
 * Derives the default hash from the object's address, folding its halves into 32 bits.
 */
#include "data/order/IOrderTaskInfo.h"

#include <functional>

namespace lm {

std::int32_t IOrderTaskInfo::GetHashCode() const {
    const auto h = std::hash<const void*>{}(this);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(h ^ (h >> 32)));
}

}  // namespace lm
