/*
 * Stores the gradient's colours and direction and marks the canvas for redrawing when they change
 * or the effect is switched on or off.
 */
#include "engine/canvas/graphics/GradientEffect.h"

#include "engine/canvas/CanvasUpdate.h"

namespace engine {

void GradientEffect::SetColors(Color from, Color to) {
    if (_from == from && _to == to) return;
    _from = from;
    _to = to;
    Changed();
}

void GradientEffect::SetDirection(GradientDirection d) {
    if (_direction == d) return;
    _direction = d;
    Changed();
}

void GradientEffect::OnEnable() { Changed(); }
void GradientEffect::OnDisable() { Changed(); }

void GradientEffect::Changed() {
    // Without an object there is no canvas to mark.
    if (object()) detail::MarkCanvasChanged(object(), CanvasChange::Draw);
}

}  // namespace engine
