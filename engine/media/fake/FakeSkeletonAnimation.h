/*
 * Puts a call record in front of the shared animation state. The overrides that change tracks,
 * time scale or skin write their line to calls first and then forward to SkeletonAnimationBase, so
 * the record holds the request whatever the base makes of it. Update forwards too, while Apply and
 * the two setup-pose methods are handled here without the base.
 */
#pragma once
// Test stand-in for a skeleton: the same animation state as the desktop one,
// given its animations, skins and bones directly, and a record of every call
// in order ("SetAnimation 0 happy loop", "AddAnimation 0 sad once 1.5", ...).
// Update and Apply are counted, not recorded.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/media/SkeletonAnimation.h"

namespace engine::media {

class FakeSkeletonAnimation : public SkeletonAnimationBase {
public:
    FakeSkeletonAnimation(std::vector<AnimationInfo> animations, std::vector<std::string> skins = {"default"},
                          std::vector<Bone> bones = {})
        : SkeletonAnimationBase(std::move(animations), std::move(skins), std::move(bones)) {}

    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop) override {
        calls.push_back(fmt::format("SetAnimation {} {} {}", track, name, loop ? "loop" : "once"));
        return SkeletonAnimationBase::SetAnimation(track, name, loop);
    }
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay) override {
        // The {:g} format drops trailing zeros and keeps six significant digits: a delay of 1.5 is
        // recorded as "1.5" and 2.0 as "2", so expected strings must be written that way.
        calls.push_back(fmt::format("AddAnimation {} {} {} {:g}", track, name, loop ? "loop" : "once", delay));
        return SkeletonAnimationBase::AddAnimation(track, name, loop, delay);
    }
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration) override {
        calls.push_back(fmt::format("SetEmptyAnimation {} {:g}", track, mixDuration));
        return SkeletonAnimationBase::SetEmptyAnimation(track, mixDuration);
    }
    void ClearTracks() override {
        calls.push_back("ClearTracks");
        SkeletonAnimationBase::ClearTracks();
    }
    void SetTimeScale(float scale) override {
        calls.push_back(fmt::format("TimeScale {:g}", scale));
        SkeletonAnimationBase::SetTimeScale(scale);
    }
    bool SetSkin(const std::string& name) override {
        calls.push_back("SetSkin " + name);
        // The result comes from the base alone; the name is already in calls even when this
        // returns false.
        return SkeletonAnimationBase::SetSkin(name);
    }
    void SetSlotsToSetupPose() override { calls.push_back("SetSlotsToSetupPose"); }
    void SetToSetupPose() override {
        calls.push_back("SetToSetupPose");
        // Only x and y go back to their setup values, and the tracks keep playing.
        for (auto& b : _bones) {
            b.x = b.setupX;
            b.y = b.setupY;
        }
    }
    void Update(float delta) override {
        ++updates;
        SkeletonAnimationBase::Update(delta);
    }
    void Apply() override { ++applies; }

    std::vector<std::string> calls;
    int updates = 0;
    int applies = 0;
};

}  // namespace engine::media
