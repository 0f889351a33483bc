#pragma once
// The ads module's remote-config keys; member names are the keys on the
// remote service.

#include <cstdint>

#include "engine/core/NamedEnum.h"

namespace lm {

enum class AdsRemoteKey : std::int32_t { ad_mediators_rules = 0, admob_multiplier_config = 1, crosspromo_close_timeout = 2 };

}  // namespace lm

LM_ENUM_NAMES(lm::AdsRemoteKey, ad_mediators_rules, admob_multiplier_config, crosspromo_close_timeout)
