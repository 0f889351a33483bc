#pragma once
// How a multiple-kind window shows and hides: by fading or by sliding.

#include "engine/core/NamedEnum.h"

namespace lm {

enum class AnimationWindowType { alpha = 0, pos = 1 };

}  // namespace lm

LM_ENUM_NAMES(lm::AnimationWindowType, alpha, pos)
