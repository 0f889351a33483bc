#pragma once
// Clips drawing and hits of everything under it (its own object included) to
// its rectangle: the viewport of a scroll view.

#include "engine/core/Object.h"

namespace engine {

class RectMask2D : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
