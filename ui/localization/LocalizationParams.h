#pragma once
// The sprite of a per-language image and the size its rectangle takes.

#include <string>

#include "engine/canvas/Geometry.h"

namespace lm {

struct LocalizationParams {
    std::string sprite;
    engine::Vec2 size;
};

}  // namespace lm
