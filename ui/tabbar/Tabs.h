#pragma once
// The tabs of the game's tab bar; the home screen uses Home and Shop.

#include <cstdint>

#include "engine/core/NamedEnum.h"

namespace UI {

enum class Tabs : std::uint8_t { Home = 0, Shop = 1, Journey = 2, Challenge = 3, Daily = 4 };

}  // namespace UI

LM_ENUM_NAMES(UI::Tabs, Home, Shop, Journey, Challenge, Daily)
