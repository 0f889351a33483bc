#pragma once
// ColorSwitcher's colours on every graphic of a list.
#include <cstdint>
#include <vector>

#include "engine/core/Weak.h"
#include "ui/settings/ASwitcher.h"

namespace engine {
class Graphic;
}

namespace lm {

class ColorSwitcherMulti : public ASwitcher {
public:
    std::vector<engine::Weak<engine::Graphic>> _graphics;
    std::uint32_t _activatedState = 0xFFFFFFFFu;
    std::uint32_t _deactivatedState = 0xFFFFFFFFu;

protected:
    void OnSwitched() override;
};

}  // namespace lm
