#pragma once
// What the UI's skeletal-animation wrappers need of a skeleton: animation
// names and durations, skins, a setup pose, bones with a settable local
// position, and an animation state of numbered tracks (AnimationState).
// SkeletonAnimationBase keeps the data and the timing shared by every back
// end: the desktop ShapeSkeleton and the test fake.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/AnimationState.h"

namespace engine::media {

struct AnimationInfo {
    std::string name;
    float duration = 0.0f;
};

struct Bone {
    std::string name;
    float x = 0.0f, y = 0.0f;            // local position now
    float setupX = 0.0f, setupY = 0.0f;  // in the setup pose
};

class ISkeletonAnimation {
public:
    virtual ~ISkeletonAnimation() = default;

    virtual const std::vector<AnimationInfo>& Animations() const = 0;
    virtual std::optional<float> AnimationDuration(const std::string& name) const = 0;
    virtual const std::vector<std::string>& Skins() const = 0;

    virtual std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop) = 0;
    virtual std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay) = 0;
    virtual std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration) = 0;
    virtual void ClearTracks() = 0;
    virtual std::shared_ptr<TrackEntry> GetCurrent(int track) const = 0;
    virtual int TrackCount() const = 0;
    virtual float TimeScale() const = 0;
    virtual void SetTimeScale(float scale) = 0;

    // False (and nothing changes) for a skin the skeleton lacks.
    virtual bool SetSkin(const std::string& name) = 0;
    virtual const std::string& Skin() const = 0;
    virtual void SetSlotsToSetupPose() = 0;
    virtual void SetToSetupPose() = 0;  // bones and slots
    virtual Bone* FindBone(const std::string& name) = 0;

    virtual void Update(float delta) = 0;  // advances the animation state
    virtual void Apply() = 0;              // poses the skeleton from the state
    // Goes up whenever what a drawing of the pose shows changes (0 for skeletons that are not drawn).
    virtual std::uint64_t PoseVersion() const { return 0; }
};

class SkeletonAnimationBase : public ISkeletonAnimation {
public:
    SkeletonAnimationBase(std::vector<AnimationInfo> animations, std::vector<std::string> skins,
                          std::vector<Bone> bones);
    SkeletonAnimationBase(const SkeletonAnimationBase&) = delete;
    SkeletonAnimationBase& operator=(const SkeletonAnimationBase&) = delete;

    const std::vector<AnimationInfo>& Animations() const override { return _animations; }
    std::optional<float> AnimationDuration(const std::string& name) const override;
    const std::vector<std::string>& Skins() const override { return _skins; }

    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop) override;
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay) override;
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration) override;
    void ClearTracks() override;
    std::shared_ptr<TrackEntry> GetCurrent(int track) const override { return _state.GetCurrent(track); }
    int TrackCount() const override { return _state.TrackCount(); }
    float TimeScale() const override { return _state.TimeScale(); }
    void SetTimeScale(float scale) override { _state.SetTimeScale(scale); }

    bool SetSkin(const std::string& name) override;
    const std::string& Skin() const override { return _skin; }
    void SetSlotsToSetupPose() override {}
    void SetToSetupPose() override;
    Bone* FindBone(const std::string& name) override;

    void Update(float delta) override { _state.Update(delta); }
    void Apply() override {}

    const AnimationState& State() const { return _state; }

protected:
    std::vector<AnimationInfo> _animations;
    std::vector<std::string> _skins;
    std::vector<Bone> _bones;
    std::string _skin;
    AnimationState _state;
};

}  // namespace engine::media
