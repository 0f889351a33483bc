#pragma once
// The graphic's colour: the activated one when on, else the deactivated one.
// Colours are 0xRRGGBBAA, each byte divided by 255.
#include <cstdint>

#include "engine/canvas/Geometry.h"
#include "engine/core/Weak.h"
#include "ui/settings/ASwitcher.h"

namespace engine {
class Graphic;
}

namespace lm {

class ColorSwitcher : public ASwitcher {
public:
    // 0xRRGGBBAA as a colour.
    static engine::Color FromRgba32(std::uint32_t rgba);

    engine::Weak<engine::Graphic> _graphic;
    std::uint32_t _activatedState = 0xFFFFFFFFu;
    std::uint32_t _deactivatedState = 0xFFFFFFFFu;

protected:
    void OnSwitched() override;
};

}  // namespace lm
