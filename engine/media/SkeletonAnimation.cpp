/*
 * Holds the data common to skeletons and passes playback calls on to _state, which is given a
 * callback to look up a clip's duration by name. Skin and bone changes only write fields here;
 * turning them into a pose is left to the derived class's overrides.
 */
#include "engine/media/SkeletonAnimation.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::media {

// The callback captures this, so the object must stay at one address. The first skin listed
// becomes the current one; without skins the name stays empty.
SkeletonAnimationBase::SkeletonAnimationBase(std::vector<AnimationInfo> animations, std::vector<std::string> skins,
                                             std::vector<Bone> bones)
    : _animations(std::move(animations)),
      _skins(std::move(skins)),
      _bones(std::move(bones)),
      _state([this](const std::string& name) { return AnimationDuration(name); }) {
    if (!_skins.empty()) _skin = _skins.front();
}

std::optional<float> SkeletonAnimationBase::AnimationDuration(const std::string& name) const {
    for (const auto& a : _animations)
        if (a.name == name) return a.duration;
    return std::nullopt;
}

std::shared_ptr<TrackEntry> SkeletonAnimationBase::SetAnimation(int track, const std::string& name, bool loop) {
    return _state.SetAnimation(track, name, loop);
}
std::shared_ptr<TrackEntry> SkeletonAnimationBase::AddAnimation(int track, const std::string& name, bool loop,
                                                                float delay) {
    return _state.AddAnimation(track, name, loop, delay);
}
std::shared_ptr<TrackEntry> SkeletonAnimationBase::SetEmptyAnimation(int track, float mixDuration) {
    return _state.SetEmptyAnimation(track, mixDuration);
}
void SkeletonAnimationBase::ClearTracks() { _state.ClearTracks(); }

bool SkeletonAnimationBase::SetSkin(const std::string& name) {
    if (std::find(_skins.begin(), _skins.end(), name) == _skins.end()) {
        Log::Error("[Skeleton] no skin named '{}'", name);
        return false;
    }
    _skin = name;
    return true;
}

// Bones go back first, so an override of SetSlotsToSetupPose already sees their setup positions.
void SkeletonAnimationBase::SetToSetupPose() {
    for (auto& b : _bones) {
        b.x = b.setupX;
        b.y = b.setupY;
    }
    SetSlotsToSetupPose();
}

// Points into _bones, so writing x or y moves the bone itself; nullptr for an unknown name.
Bone* SkeletonAnimationBase::FindBone(const std::string& name) {
    for (auto& b : _bones)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace engine::media
