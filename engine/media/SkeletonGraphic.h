#pragma once
// The UI component that shows a skeleton: it advances the skeleton's
// animation state by the frame time and poses it, once a frame, unless it is
// frozen. The canvas draws the pose (ShapeSkeleton::Pose on the desktop).

#include <memory>

#include "engine/core/Object.h"
#include "engine/media/SkeletonAnimation.h"

namespace engine::media {

class SkeletonGraphic : public Component {
public:
    SkeletonGraphic() = default;
    explicit SkeletonGraphic(std::shared_ptr<ISkeletonAnimation> skeleton) : _skeleton(std::move(skeleton)) {}

    ISkeletonAnimation* Skeleton() const { return _skeleton.get(); }
    void SetSkeleton(std::shared_ptr<ISkeletonAnimation> skeleton) { _skeleton = std::move(skeleton); }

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
};

}  // namespace engine::media
