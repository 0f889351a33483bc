#pragma once
// The gift box's opening: the lid lifts, turns and drops beside the box while
// the closed shadow slides and fades and the open shadow appears. Used by the
// special gift's boxes and the level-end window's gift.
//
// Build puts a box on an object that has a RectTransform (values and layout
// in the asset "UI/GiftBox"):
//   <box>                       this component
//   <box>/ShadowPlace/ShadowClosed, <box>/ShadowPlace/ShadowOpen
//   <box>/Body                  the box's body
//   <box>/LidPlace/Lid          the lid, resting at its place's origin
// The lid's and shadow's way ("pos1", "shadowPos", "pos2", "pos3" as local
// positions, "rotate1" as Euler angles) comes from the asset.

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace lm {

class GiftOpeningAnimator : public engine::Component {
public:
    static constexpr const char* kValuesName = "UI/GiftBox";
    static constexpr float kMoveTime = 0.3f;
    static constexpr float kRotateTime = 0.6f;
    static constexpr float kShadowFadeTime = 0.2f;
    static constexpr float kOpenShadowDelay = 0.2f;
    static constexpr float kOpenShadowFadeTime = 0.1f;

    // The box on the object, closed.
    static GiftOpeningAnimator* Build(engine::Object& object);

    // The opening, one sequence (targeted at this component).
    engine::Sequence Play();
    // The box closed again: lid and closed shadow at their places, the open shadow hidden.
    void Dispose();

    engine::RectTransform* BoxCover() const { return _boxCover; }
    engine::CanvasGroup* ShadowStart() const { return _shadowStart; }
    engine::CanvasGroup* ShadowEnd() const { return _shadowEnd; }

private:
    engine::RectTransform* _boxCover = nullptr;
    engine::CanvasGroup* _shadowStart = nullptr;
    engine::CanvasGroup* _shadowEnd = nullptr;
    engine::Vec2 _pos1{0, 60};
    engine::Vec2 _shadowPos{0, -20};
    engine::Vec2 _pos2{90, 120};
    engine::Vec2 _pos3{170, -60};
    engine::Vec3 _rotate1{0, 0, -40};
};

}  // namespace lm
