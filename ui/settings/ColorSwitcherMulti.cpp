/*
 * Unpacks the colour for the current state once, then sets it on each listed graphic that still
 * exists.
 */
#include "ui/settings/ColorSwitcherMulti.h"

#include "engine/canvas/graphics/Graphic.h"
#include "ui/settings/ColorSwitcher.h"

namespace lm {

void ColorSwitcherMulti::OnSwitched() {
    const engine::Color color = ColorSwitcher::FromRgba32(_isActive ? _activatedState : _deactivatedState);
    for (auto& graphic : _graphics)
        if (engine::Graphic* g = graphic.Get()) g->SetColor(color);
}

}  // namespace lm
