#pragma once
// What the safe-area and banner-area adapters share: the element's rectangle
// with its size and anchored position as created (every application starts
// from them, so applications never add up), the reference rectangle whose
// height defines canvas units (set on the template, or the nearest canvas
// scaler's when the adapter starts), and the canvas listener found above it.

#include "engine/canvas/Geometry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace lm {

class CanvasListener;

class AScreenAdapter : public engine::Component {
public:
    engine::Event<> OnUpdated;

    // The template's reference rectangle.
    void SetRootTransform(engine::RectTransform* root) { _rootTransform = root; }
    engine::RectTransform* RootTransform() const { return _rootTransform; }

    void Awake() override;

protected:
    // The reference rectangle's height, when it is above 0.
    bool ReferenceHeight(float& height) const;
    // Takes the canvas scaler's rectangle when none is set, and the listener.
    void FindReferenceAndListener();

    engine::RectTransform* _rootTransform = nullptr;
    CanvasListener* _canvasListener = nullptr;
    engine::RectTransform* _rectTransform = nullptr;
    engine::Vec2 _originSize{0, 0};
    engine::Vec2 _originAnchoredPosition{0, 0};
};

}  // namespace lm
