#pragma once
// Clips drawing of everything under it to the shape of the graphic on its
// own object (the drawing side draws that shape as a stencil), and hits to its
// rectangle. With showMaskGraphic false the mask's own graphic is not drawn.

#include "engine/core/Object.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic() const { return _show; }
    void SetShowMaskGraphic(bool value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _show = true;
};

}  // namespace engine
