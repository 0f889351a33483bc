#pragma once
// The status bar's look: light or dark icons.

#include "engine/core/NamedEnum.h"

namespace lm {

enum class StatusBarTheme { Light = 0, Black = 1 };

}  // namespace lm

LM_ENUM_NAMES(lm::StatusBarTheme, Light, Black)
