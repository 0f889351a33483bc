#include "engine/media/SkeletonGraphic.h"

#include "engine/core/Time.h"

namespace engine::media {

void SkeletonGraphic::SetSkeleton(std::shared_ptr<ISkeletonAnimation> skeleton) {
    _skeleton = std::move(skeleton);
    Changed(CanvasChange::Draw);
}

void SkeletonGraphic::Update() {
    Graphic::Update();
    if (!_skeleton) return;
    if (!_frozen) {
        _skeleton->Update(_unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
        _skeleton->Apply();
    }
    // Poses set by calls between frames (setup pose, skins) show as well.
    if (_skeleton->PoseVersion() != _drawnVersion) {
        _drawnVersion = _skeleton->PoseVersion();
        Changed(CanvasChange::Draw);
    }
}

}  // namespace engine::media
