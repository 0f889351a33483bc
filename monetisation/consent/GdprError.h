#pragma once
// What went wrong in the blocking consent flow, as its error view shows it.

#include "engine/core/NamedEnum.h"

namespace lm {

enum class GdprError { Unknown = 0, Ethernet = 1, Info = 2, Form = 3, Cmp = 4 };

}  // namespace lm

LM_ENUM_NAMES(lm::GdprError, Unknown, Ethernet, Info, Form, Cmp)
