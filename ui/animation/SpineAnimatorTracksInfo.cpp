/*
 * Reads a JSON list of scripts into the structures the container plays, giving each script the
 * same animator. Bad input is dropped at the smallest level that holds it, be it script, track or
 * animation, with a log line, and reading goes on.
 */
#include "ui/animation/SpineAnimatorTracksInfo.h"

#include <cmath>

#include "engine/core/Log.h"
#include "ui/animation/SpineAnimator.h"

namespace lm {
namespace {

float Seconds(const engine::Json& j, const char* key, const std::string& where) {
    // A missing key gives 0 without a log line; a negative or non-finite value, such as -0.5, is
    // logged and becomes 0.
    const float v = engine::JsonGet<float>(j, key, 0.0f);
    if (std::isfinite(v) && v >= 0.0f) return v;
    engine::Log::Error("[SpineAnimatorTracksInfo] {}: {} {} is not a time; 0 is used", where, key, v);
    return 0.0f;
}

}  // namespace

std::vector<SpineAnimatorTracksInfo> SpineAnimatorTracksInfo::ListFromJson(const engine::Json& scripts,
                                                                           lm::SpineAnimator* animator,
                                                                           const std::string& nameForLogs) {
    std::vector<SpineAnimatorTracksInfo> out;
    if (!scripts.is_array()) {
        engine::Log::Error("[SpineAnimatorTracksInfo] {}: not a list of scripts", nameForLogs);
        return out;
    }
    for (const auto& s : scripts) {
        const std::string where = nameForLogs + " " + engine::JsonGet<std::string>(s, "name", "");
        auto tracks = s.is_object() ? s.find("tracks") : s.end();
        if (!s.is_object() || tracks == s.end() || !tracks->is_array()) {
            engine::Log::Error("[SpineAnimatorTracksInfo] {}: a script without tracks is skipped", where);
            // Later scripts move up: if the second of three is skipped, the third becomes number 1
            // for PlayTrack.
            continue;
        }
        SpineAnimatorTracksInfo script;
        script.SpineAnimator = animator;
        for (const auto& t : *tracks) {
            SpineAnimatorTrackInfo track;
            // The default of -1 sends a missing number into the same rejection as a negative one;
            // track 0 is valid.
            track.TrackIndex = engine::JsonGet<int>(t, "track", -1);
            auto list = t.is_object() ? t.find("animations") : t.end();
            if (track.TrackIndex < 0 || !t.is_object() || list == t.end() || !list->is_array()) {
                engine::Log::Error("[SpineAnimatorTracksInfo] {}: a track needs a number and animations", where);
                continue;
            }
            for (const auto& a : *list) {
                SpineAnimatorAnimationInfo info;
                info.SpineAnimation = engine::JsonGet<std::string>(a, "animation", "");
                if (info.SpineAnimation.empty()) {
                    engine::Log::Error("[SpineAnimatorTracksInfo] {}: an animation without a name is skipped", where);
                    // If the first animation is skipped, the next takes its place, so its start
                    // offset counts and its start delay does not.
                    continue;
                }
                info.SpineAnimationLoop = engine::JsonGet<bool>(a, "loop", false);
                info.SpineAnimationStartDelay = Seconds(a, "startDelay", where);
                info.SequenceStartOffset = Seconds(a, "startOffset", where);
                track.ListAnimations.push_back(std::move(info));
            }
            script.ListTracks.push_back(std::move(track));
        }
        // A script whose tracks were all rejected is still added and keeps its number.
        out.push_back(std::move(script));
    }
    return out;
}

}  // namespace lm
