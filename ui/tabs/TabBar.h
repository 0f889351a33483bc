#pragma once
// A tab enumeration of the framework's own; nothing uses it.

#include <cstdint>

namespace lm {

enum class TabBar : std::uint8_t { Home = 0 };

}  // namespace lm
