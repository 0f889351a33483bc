/*
 * Builds a skeleton of simple coloured shapes from JSON and works out which shapes to show.
 * FromJson scales and checks the description, skipping bad entries with a log line where possible,
 * and the constructor composes a first pose. After that, Apply asks the animation state for the
 * frame each track is showing, and Compose merges those frames over the setup shapes, filters by
 * skin and adds bone positions. The result goes into _pose, and _poseVersion rises only when it
 * differs.
 */
#include "engine/media/ShapeSkeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine::media {
namespace {
// Reads "#rrggbb" or "#rrggbbaa" into a value with red in the top byte and alpha in the lowest.
// Eight digits fill the 32 bits exactly, so the shift cannot overflow. On failure out is left
// untouched.
bool ParseColor(const std::string& text, std::uint32_t& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    // Six digits get full alpha: "#ff8000" becomes 0xff8000ff.
    out = text.size() == 7 ? (v << 8) | 0xffu : v;
    return true;
}

// A missing member, a wrong type, a number out of range or an obj that is no object all give the
// fallback, so callers can pass unchecked JSON.
float Finite(const Json& obj, const char* key, float fallback) {
    const float v = JsonGet<float>(obj, key, fallback);
    return std::isfinite(v) ? v : fallback;
}

// Returns false for a shape that must be dropped: one without a part name, by which Compose
// matches shapes, or one of unknown kind. Positions and sizes are multiplied by scale; rotation is
// not.
bool ParseShape(const Json& j, DrawnShape& s, float scale, const std::string& where) {
    s.part = JsonGet<std::string>(j, "part", "");
    if (s.part.empty()) {
        Log::Error("[Skeleton] {}: a shape without a part name is skipped", where);
        return false;
    }
    s.kind = JsonGet<std::string>(j, "kind", "rect");
    if (s.kind != "rect" && s.kind != "circle" && s.kind != "ellipse") {
        Log::Error("[Skeleton] {}: shape '{}' has an unknown kind '{}'", where, s.part, s.kind);
        return false;
    }
    s.bone = JsonGet<std::string>(j, "bone", "");
    s.skin = JsonGet<std::string>(j, "skin", "");
    s.x = Finite(j, "x", 0) * scale;
    s.y = Finite(j, "y", 0) * scale;
    // Kept unscaled because it is also the default height, which is scaled on its own: w 10
    // without h at scale 2 gives 20 by 20, not 20 by 40.
    const float w = std::max(0.0f, Finite(j, "w", 0));
    s.w = w * scale;
    s.h = std::max(0.0f, Finite(j, "h", w)) * scale;
    s.rotation = Finite(j, "rotation", 0);
    const std::string color = JsonGet<std::string>(j, "color", "#ffffff");
    if (!ParseColor(color, s.rgba)) {
        Log::Error("[Skeleton] {}: shape '{}' has a bad colour '{}'", where, s.part, color);
        // A bad colour costs only the colour: the shape is kept in opaque white.
        s.rgba = 0xffffffffu;
    }
    return true;
}

// Anything but an array gives an empty list, and entries that are not objects are passed over
// without a log line.
std::vector<DrawnShape> ParseShapes(const Json& list, float scale, const std::string& where) {
    std::vector<DrawnShape> out;
    if (!list.is_array()) return out;
    for (const auto& j : list) {
        DrawnShape s;
        if (j.is_object() && ParseShape(j, s, scale, where)) out.push_back(std::move(s));
    }
    return out;
}
}  // namespace

std::unique_ptr<ShapeSkeleton> ShapeSkeleton::Load(const std::string& resourceName) {
    auto data = Resources::LoadJson(resourceName);
    if (!data) return nullptr;
    return FromJson(*data, resourceName);
}

std::unique_ptr<ShapeSkeleton> ShapeSkeleton::FromJson(const Json& data, const std::string& name) {
    if (!data.is_object()) {
        Log::Error("[Skeleton] '{}' is not a skeleton description", name);
        return nullptr;
    }
    float scale = Finite(data, "scale", 1);
    // Zero would collapse the shapes to a point and a negative scale would turn sizes negative, so
    // both fall back to 1.
    if (scale <= 0) {
        Log::Error("[Skeleton] {}: scale {} is not above 0; 1 is used", name, scale);
        scale = 1;
    }
    std::vector<Bone> bones;
    if (auto it = data.find("bones"); it != data.end() && it->is_array()) {
        for (const auto& j : *it) {
            Bone b;
            b.name = JsonGet<std::string>(j, "name", "");
            if (b.name.empty()) {
                Log::Error("[Skeleton] {}: a bone without a name is skipped", name);
                continue;
            }
            // Current and setup position start out equal; Compose reads the current one.
            b.x = b.setupX = Finite(j, "x", 0) * scale;
            b.y = b.setupY = Finite(j, "y", 0) * scale;
            bones.push_back(b);
        }
    }
    std::vector<std::string> skins;
    if (auto it = data.find("skins"); it != data.end() && it->is_array())
        for (const auto& j : *it)
            if (j.is_string()) skins.push_back(j.get<std::string>());
    std::vector<DrawnShape> setup;
    if (auto it = data.find("setup"); it != data.end()) setup = ParseShapes(*it, scale, name + " setup");

    std::vector<AnimationInfo> infos;
    std::vector<Clip> clips;
    if (auto it = data.find("animations"); it != data.end() && it->is_array()) {
        for (const auto& j : *it) {
            Clip clip;
            clip.name = JsonGet<std::string>(j, "name", "");
            if (clip.name.empty()) {
                Log::Error("[Skeleton] {}: an animation without a name is skipped", name);
                continue;
            }
            if (auto f = j.find("frames"); f != j.end() && f->is_array()) {
                for (const auto& fj : *f) {
                    Frame frame;
                    // An entry that is not an object still makes a frame, at time 0 with no shapes
                    // or bone moves, since both lookups below then find nothing.
                    frame.time = std::max(0.0f, Finite(fj, "time", 0));
                    if (auto s = fj.find("shapes"); s != fj.end())
                        frame.shapes = ParseShapes(*s, scale, name + " " + clip.name);
                    if (auto b = fj.find("bones"); b != fj.end() && b->is_array()) {
                        for (const auto& bj : *b) {
                            BoneOffset off{JsonGet<std::string>(bj, "name", ""), Finite(bj, "x", 0) * scale,
                                           Finite(bj, "y", 0) * scale};
                            if (off.bone.empty()) {
                                Log::Error("[Skeleton] {} {}: a bone move without a bone name is skipped", name,
                                           clip.name);
                                continue;
                            }
                            frame.bones.push_back(std::move(off));
                        }
                    }
                    clip.frames.push_back(std::move(frame));
                }
            }
            // Apply takes the last frame in the list whose time has come, so the list must be in
            // time order. The stable sort keeps frames of equal time in file order, and the later
            // one wins.
            std::stable_sort(clip.frames.begin(), clip.frames.end(),
                             [](const Frame& a, const Frame& b) { return a.time < b.time; });
            // Without a duration the clip ends at its last frame: frames at 0 and 0.5 last 0.5
            // seconds. If a shorter duration is given, frames beyond it are never shown, because
            // AnimationTime wraps or stops there.
            const float lastFrame = clip.frames.empty() ? 0.0f : clip.frames.back().time;
            const float duration = std::max(0.0f, Finite(j, "duration", lastFrame));
            // The name and duration go to the base class and the frames stay here; the shared name
            // is what lets Apply find the clip for a playing entry. Of two clips with the same
            // name Apply uses the first.
            infos.push_back({clip.name, duration});
            clips.push_back(std::move(clip));
        }
    }
    return std::unique_ptr<ShapeSkeleton>(
        new ShapeSkeleton(std::move(infos), std::move(skins), std::move(bones), std::move(setup), std::move(clips)));
}

ShapeSkeleton::ShapeSkeleton(std::vector<AnimationInfo> animations, std::vector<std::string> skins,
                             std::vector<Bone> bones, std::vector<DrawnShape> setup, std::vector<Clip> clips)
    : SkeletonAnimationBase(std::move(animations), std::move(skins), std::move(bones)),
      _setup(std::move(setup)),
      _clips(std::move(clips)) {
    // Composes once so that a pose exists before the first Apply.
    SetSlotsToSetupPose();
}

// With no frames Compose shows the setup shapes alone, still at the current bone positions.
// Neither the tracks nor the bones are reset, so the next Apply brings playing animations back.
void ShapeSkeleton::SetSlotsToSetupPose() { Compose({}); }

// Collects at most one frame per track, in rising track order, so that higher tracks override
// lower ones in Compose. Empty tracks, empty animations and entries still waiting out their delay
// add nothing and let the rest show through.
void ShapeSkeleton::Apply() {
    std::vector<const Frame*> frames;
    for (int track = 0; track < _state.TrackCount(); ++track) {
        auto entry = _state.GetCurrent(track);
        if (!entry || entry->IsEmptyAnimation() || entry->Delay() > 0.0f) continue;
        auto clip = std::find_if(_clips.begin(), _clips.end(),
                                 [&](const Clip& c) { return c.name == entry->AnimationName(); });
        if (clip == _clips.end()) continue;
        const float t = entry->AnimationTime();
        const Frame* frame = nullptr;
        // Frames are steps, without blending: with frames at 0, 0.5 and 1, a time of 0.7 shows the
        // one at 0.5. Before the first frame's time the track adds nothing.
        for (const auto& f : clip->frames)
            if (f.time <= t) frame = &f;
        if (frame) frames.push_back(frame);
    }
    Compose(frames);
}

// Rebuilds the pose from the setup shapes and the given frames. The pointers are kept in
// _composedFrames and compared by address on the next call, so the frames in _clips must stay in
// place and unchanged while the skeleton lives.
void ShapeSkeleton::Compose(const std::vector<const Frame*>& frames) {
    // The pose follows from the frames shown, the skin and where the bones
    // are: while none of them moves, it stays as it is.
    std::vector<float> bones;
    bones.reserve(_bones.size() * 2);
    for (const Bone& bone : _bones) {
        bones.push_back(bone.x);
        bones.push_back(bone.y);
    }
    // _composed makes the first call go through: without it, empty frames, an empty skin and no
    // bones would match the initial members, and the setup shapes would never be placed.
    if (_composed && frames == _composedFrames && _skin == _composedSkin && bones == _composedBones) return;
    _composed = true;
    _composedFrames = frames;
    _composedSkin = _skin;
    _composedBones = std::move(bones);

    std::vector<DrawnShape> pose;
    // Adds a shape or lets it replace the one with the same part name. The replacement takes over
    // the old place in the list, so overriding a part does not change the order; new parts go to
    // the end. Shapes of another skin are ignored and leave the part as it was.
    auto put = [&](const DrawnShape& s) {
        if (!s.skin.empty() && s.skin != _skin) return;
        auto it = std::find_if(pose.begin(), pose.end(), [&](const DrawnShape& p) { return p.part == s.part; });
        if (it != pose.end())
            *it = s;
        else
            pose.push_back(s);
    };
    for (const auto& s : _setup) put(s);
    for (const Frame* f : frames)
        for (const auto& s : f->shapes) put(s);
    // Bones are applied after the merge, so a replaced shape's offset does not count. The shapes
    // here are copies, which keeps the moves from piling up in _setup or the frames from one call
    // to the next.
    for (auto& s : pose) {
        if (s.bone.empty()) continue;
        if (const Bone* b = FindBone(s.bone)) {
            s.x += b->x;
            s.y += b->y;
        }
        // Moves of the same bone add up over all tracks: a shape at x 1 on a bone at 10, moved by
        // 2 on one track and 3 on another, ends at 16. The bone's own position is not changed.
        for (const Frame* f : frames)
            for (const auto& off : f->bones)
                if (off.bone == s.bone) {
                    s.x += off.x;
                    s.y += off.y;
                }
    }
    // Different frames can give equal shapes; the version then stays, so it tells a reader whether
    // the pose really changed.
    if (pose != _pose) {
        _pose = std::move(pose);
        ++_poseVersion;
    }
}

}  // namespace engine::media
