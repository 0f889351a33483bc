#pragma once
// The animations a script plays one after another on one track.

#include <vector>

#include "ui/animation/SpineAnimatorAnimationInfo.h"

namespace lm {

struct SpineAnimatorTrackInfo {
    int TrackIndex = 0;
    std::vector<SpineAnimatorAnimationInfo> ListAnimations;
};

}  // namespace lm
