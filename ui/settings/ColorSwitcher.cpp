/*
 * Unpacks the colour for the current state and sets it if the graphic still exists.
 */
#include "ui/settings/ColorSwitcher.h"

#include "engine/canvas/graphics/Graphic.h"

namespace lm {

engine::Color ColorSwitcher::FromRgba32(std::uint32_t rgba) {
    // Red sits in the top byte: 0xFF8000FF gives 1, 128 / 255 = 0.502, 0 and 1.
    auto byte = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFFu) / 255.0f; };
    return {byte(24), byte(16), byte(8), byte(0)};
}

void ColorSwitcher::OnSwitched() {
    if (engine::Graphic* g = _graphic.Get()) g->SetColor(FromRgba32(_isActive ? _activatedState : _deactivatedState));
}

}  // namespace lm
