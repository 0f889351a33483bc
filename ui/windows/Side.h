#pragma once
// The four sides of the screen, shared by the window kinds and the tab system.

#include "engine/core/NamedEnum.h"

namespace lm {

enum class Side { Left = 0, Right = 1, Top = 2, Bottom = 3 };

}  // namespace lm

LM_ENUM_NAMES(lm::Side, Left, Right, Top, Bottom)
