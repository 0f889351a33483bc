#pragma once
// Scales a root canvas to the display. The canvas is laid out in canvas
// units for a reference resolution (1080 x 1920, portrait), and the factor to
// pixels is chosen in "expand" mode: factor = min(width / 1080, height / 1920).
// The whole reference area therefore always fits in the window; the canvas
// grows beyond the reference in the direction the window's aspect leaves room
// (wider windows get a wider canvas 1920 units high, taller windows a taller
// canvas 1080 units wide).

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"

namespace engine {

class CanvasScaler : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    Vec2 referenceResolution() const { return _reference; }
    // Non-positive sizes are refused (the reference is kept).
    void SetReferenceResolution(Vec2 reference);

    // The factor for the current display size.
    float ScaleFactor() const;
    // The factor for a screen size in pixels; 1 for a degenerate reference.
    static float ScaleFactorFor(Vec2 screenPixels, Vec2 reference = kReferenceResolution);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    Vec2 _reference = kReferenceResolution;
};

}  // namespace engine
