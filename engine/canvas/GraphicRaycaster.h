#pragma once
// The touch receiver of a canvas: while it is enabled, the graphics of the
// canvas on the same object can be hit by the pointer. It has no settings.

#include "engine/core/Object.h"

namespace engine {

class GraphicRaycaster : public Component {};

}  // namespace engine
