#pragma once
// Drives one skeleton graphic: initialises once (taking the graphic's
// skeleton and applying the first template skin), sets or queues animations
// on numbered tracks, sets skins, freezes, loops, places bones, and ends
// everything back to the setup pose. An animation the skeleton lacks is
// skipped with a log line. The animator initialises itself when it wakes and
// ends its animations when it is destroyed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/media/SkeletonGraphic.h"

namespace lm {

class SpineAnimator : public engine::Component {
public:
    SpineAnimator() = default;
    explicit SpineAnimator(engine::media::SkeletonGraphic* spineObject) : _spineObject(spineObject) {}

    engine::media::SkeletonGraphic* SpineObject() const { return _spineObject.Get(); }
    // Template values.
    void SetSpineObject(engine::media::SkeletonGraphic* spineObject) { _spineObject = spineObject; }
    const std::vector<std::string>& HasAnimationsReferenceAssets() const { return _hasAnimationsReferenceAssets; }
    void SetHasAnimationsReferenceAssets(std::vector<std::string> names) {
        _hasAnimationsReferenceAssets = std::move(names);
    }
    const std::vector<std::string>& HasAnimationsSkins() const { return _hasAnimationsSkins; }
    void SetHasAnimationsSkins(std::vector<std::string> names) { _hasAnimationsSkins = std::move(names); }

    bool IsInitialized() const { return _isInitialized; }
    // Once; nothing (and a log line) without a graphic with a skeleton.
    void Initialize();

    // Replaces what plays on the track; nullptr when nothing was set.
    std::shared_ptr<engine::media::TrackEntry> SetAnimation(int trackIndex, const std::string& animationName,
                                                            bool loop);
    // Queues behind the track's entries; delay as the animation state defines it.
    std::shared_ptr<engine::media::TrackEntry> AddAnimation(int trackIndex, const std::string& animationName, bool loop,
                                                            float delay);
    void SetSkin(const std::string& skinName);
    void SetFreezeAnimationState(bool isFreeze);
    void SetLoopAnimationState(int trackIndex, bool isLoop);
    // The animation speed of the whole state (1 when nothing is initialised).
    float TimeScale() const;
    void SetTimeScale(float timeScale);
    // The animation's length in seconds, or none for a name the skeleton lacks.
    std::optional<float> AnimationDuration(const std::string& animationName) const;
    // What plays on a track now, or nullptr.
    std::shared_ptr<engine::media::TrackEntry> GetCurrent(int trackIndex) const;
    int TrackCount() const;

    // Places a named bone at a world position (canvas world space): the
    // position in the graphic's local space, divided by 100 (z is dropped).
    // An unknown bone changes nothing.
    void SetBoneWorldPos(const std::string& bone, engine::Vec3 pos);

    // An empty animation on every track that plays something, then no tracks
    // and the setup pose; nothing when no track plays.
    void EndAnimations();
    void DisposeAnimator();
    // Refills the two name lists from the skeleton (an authoring aid).
    void PrepareSpineObjectInfo();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::media::ISkeletonAnimation* Skeleton() const;

    engine::Weak<engine::media::SkeletonGraphic> _spineObject;
    std::vector<std::string> _hasAnimationsReferenceAssets;
    std::vector<std::string> _hasAnimationsSkins;
    bool _isInitialized = false;
};

}  // namespace lm
