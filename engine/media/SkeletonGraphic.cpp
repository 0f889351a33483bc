#include "engine/media/SkeletonGraphic.h"

#include "engine/core/Time.h"

namespace engine::media {

void SkeletonGraphic::Update() {
    if (!_skeleton || _frozen) return;
    _skeleton->Update(_unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
    _skeleton->Apply();
}

}  // namespace engine::media
