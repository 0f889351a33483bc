#pragma once
// One animation script: the animator it drives and what plays on each track.
// Several scripts may name the same animator.
//
// Scripts are template data; ListFromJson reads a list of them for one
// animator from a JSON asset:
//   [ {"name": "unsleep_to_happy",
//      "tracks": [ {"track": 0, "animations": [
//          {"animation": "unsleep"},
//          {"animation": "happy", "loop": true, "startDelay": 0, "startOffset": 0} ]} ]} ]
// ("name" is for people and tools; loop, startDelay and startOffset may be
// left out). Entries that do not fit are skipped with a log line.

#include <string>
#include <vector>

#include "engine/core/Weak.h"
#include "engine/json/Json.h"
#include "ui/animation/SpineAnimatorTrackInfo.h"

namespace lm {

class SpineAnimator;

struct SpineAnimatorTracksInfo {
    engine::Weak<lm::SpineAnimator> SpineAnimator;
    std::vector<SpineAnimatorTrackInfo> ListTracks;

    static std::vector<SpineAnimatorTracksInfo> ListFromJson(const engine::Json& scripts, lm::SpineAnimator* animator,
                                                             const std::string& nameForLogs);
};

}  // namespace lm
