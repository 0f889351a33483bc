#pragma once
// Turns its object without end: each time it is enabled, by the rotation
// vector (its z part: the canvas turns about the view axis only) every `time`
// seconds, linearly, adding the turn at each loop. The running turn is
// replaced on each enable and stopped when the object goes.

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace lm {

class TweenInfiniteRotate : public engine::Component {
public:
    engine::Vec3 _rotationVector{0, 0, -15};
    float _time = 1.0f;

    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Tween _rotateTween;
};

}  // namespace lm
