#pragma once
// The UI graphic that shows a skeleton: it advances the skeleton's animation
// state by the frame time and poses it, once a frame, unless it is frozen.
// The skeleton's origin sits at the rectangle's pivot; one skeleton unit is
// kUnitsPerSkeletonUnit canvas units (local units of the rectangle). The
// renderer draws the pose of a ShapeSkeleton; the canvas is marked changed
// whenever the pose changes.

#include <cstdint>
#include <memory>

#include "engine/canvas/graphics/Graphic.h"
#include "engine/media/SkeletonAnimation.h"

namespace engine::media {

class SkeletonGraphic : public Graphic {
public:
    static constexpr float kUnitsPerSkeletonUnit = 100.0f;

    SkeletonGraphic() = default;
    explicit SkeletonGraphic(std::shared_ptr<ISkeletonAnimation> skeleton) : _skeleton(std::move(skeleton)) {}

    ISkeletonAnimation* Skeleton() const { return _skeleton.get(); }
    void SetSkeleton(std::shared_ptr<ISkeletonAnimation> skeleton);

    // Frozen: the animation state stands still until unfrozen.
    void SetFreeze(bool freeze) { _frozen = freeze; }
    bool Frozen() const { return _frozen; }
    // Unscaled: real frame time, unaffected by the time scale.
    void SetUnscaledTime(bool unscaled) { _unscaled = unscaled; }

    void Update() override;

private:
    std::shared_ptr<ISkeletonAnimation> _skeleton;
    bool _frozen = false;
    bool _unscaled = false;
    std::uint64_t _drawnVersion = 0;
};

}  // namespace engine::media
