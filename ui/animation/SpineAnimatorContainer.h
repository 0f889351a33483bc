#pragma once
// Plays animation scripts (template data): for each script's animator, per
// track, a list of animations one after another with their start delays, and
// an optional start offset during which the animator stands still (time
// scale 0). Code only chooses which script to play and when to stop or reset.
//
// Every start replaces the running main sequence (which holds the offsets).
// An animator whose offset a new start cuts short gets its time scale back
// to 1, so it never stays frozen (nor when the container goes away); an
// ignored PlayTrack touches nothing.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/tween/Sequence.h"
#include "ui/animation/SpineAnimator.h"
#include "ui/animation/SpineAnimatorTracksInfo.h"

namespace lm {

class SpineAnimatorContainer : public engine::Component {
public:
    // Template values; the position in the list is the script number.
    const std::vector<SpineAnimatorTracksInfo>& SpineAnimatorTracksInfos() const { return _spineAnimatorTracksInfos; }
    void SetSpineAnimatorTracksInfos(std::vector<SpineAnimatorTracksInfo> scripts) {
        _spineAnimatorTracksInfos = std::move(scripts);
    }

    // Every script, in list order.
    void DefaultStartContainerAnimation();
    // Script n; a number outside the list is ignored.
    void PlayTrack(int numberTrack);
    // The first script that drives the animator.
    void StartOneAnimatorAnimation(SpineAnimator* usedSpineAnimator);
    void StartAnimationOfAnimator(SpineAnimator* spineAnimator, const std::vector<SpineAnimatorTrackInfo>& spineTracks);

    // EndAnimations on every script's animator (the main sequence runs on).
    void DefaultStopContainerAnimation();
    // The setup pose of every script's animator.
    void DefaultDisposeContainerAnimation();
    // Each distinct animator once, in order of first appearance: EndAnimations, then the setup pose.
    void DefaultResetContainerAnimation();

    // Whether a start offset is running.
    bool IsHoldingOffset() const { return !_heldByOffset.empty(); }

    void OnDestroy() override;

private:
    // Kills the main sequence (releasing the animators it held) and makes a new one.
    void RestartSequence();
    std::vector<SpineAnimator*> DistinctAnimators() const;

    std::vector<SpineAnimatorTracksInfo> _spineAnimatorTracksInfos;
    engine::Sequence _mainSequence;
    bool _hasSequence = false;
    // Animators standing at time scale 0 until an offset of the main sequence ends.
    std::vector<engine::Weak<SpineAnimator>> _heldByOffset;
};

}  // namespace lm
