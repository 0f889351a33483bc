#pragma once
// The player's eight stroke brushes; the names are what the brush window
// reports to analytics.

#include <cstdint>

#include "engine/core/NamedEnum.h"

namespace Client {

enum class Brushes : std::int32_t { brush_0, brush_1, brush_2, brush_3, brush_4, brush_5, brush_6, brush_7 };

}  // namespace Client

LM_ENUM_NAMES(Client::Brushes, brush_0, brush_1, brush_2, brush_3, brush_4, brush_5, brush_6, brush_7)
