#pragma once
// Where a sliding window lies just outside its parent: with w and h the
// parent rectangle's size at the moment of the call and m the multiplier,
// Left (-w m, 0), Right (w m, 0), Top (0, h m), Bottom (0, -h m); any other
// value (0, 0).

#include "engine/canvas/Geometry.h"
#include "engine/json/Json.h"
#include "ui/windows/Side.h"

namespace engine {
class RectTransform;
}

namespace lm {

engine::Vec2 SideOffset(const engine::RectTransform* windowTransform, Side side, float multiplier);

// The slide values of a template asset: "_showSide" and "_hideSide" by name,
// "_multiplierPos" as a number; what is missing or unreadable is kept.
void ReadSlideValues(const engine::Json& values, Side& showSide, Side& hideSide, float& multiplierPos);

}  // namespace lm
