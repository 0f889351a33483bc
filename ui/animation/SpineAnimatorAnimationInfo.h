#pragma once
// One animation of a script's track: its name (the skeleton's animation of
// that name, whose duration chains the next one), whether it loops, the
// delay before it starts (second and later animations: seconds after the
// previous one started, 0 meaning the previous one's duration), and the
// start offset (first animation only: seconds the animator stands frozen
// before the script moves).

#include <string>

namespace lm {

struct SpineAnimatorAnimationInfo {
    std::string SpineAnimation;
    bool SpineAnimationLoop = false;
    float SpineAnimationStartDelay = 0.0f;
    float SequenceStartOffset = 0.0f;
};

}  // namespace lm
