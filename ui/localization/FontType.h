#pragma once
// The faces a text can take; "<name> SDF" is the font asset of each.

#include "engine/core/NamedEnum.h"

namespace lm {

enum class FontType { Heavy = 0, Medium = 1, Regular = 2, Multi = 3 };

}  // namespace lm

LM_ENUM_NAMES(lm::FontType, Heavy, Medium, Regular, Multi)
