#pragma once
// The desktop skeleton: named animations played as sequences of frames of
// drawn shapes, described in a data file ("Skeletons/<name>" under
// assets/Resources):
//
//   { "scale":  0.01,
//     "bones":  [ {"name": "head", "x": 0, "y": 40} ],
//     "skins":  ["default", "ball"],
//     "setup":  [ shape, ... ],
//     "animations": [ {"name": "happy", "duration": 1.0,
//                      "frames": [ {"time": 0.0, "shapes": [ shape, ... ],
//                                   "bones": [ {"name": "head", "x": 0, "y": -20} ]} ]} ] }
//
//   shape: {"part": "head", "bone": "head", "kind": "circle" | "ellipse" | "rect",
//           "x": 0, "y": 0, "w": 40, "h": 40, "rotation": 0, "color": "#d9a066ff",
//           "skin": "ball"}            (bone, rotation, color and skin may be left out)
//
// A shape is placed by its centre (x, y, y up, from the skeleton's origin),
// its size and a rotation in degrees, counter-clockwise about its centre; a
// circle is the ellipse of its size. "scale" (default 1) multiplies every
// length of the file, so a file can be written in canvas units and hold
// skeleton units (SkeletonGraphic draws 100 canvas units to one).
//
// A pose starts from the setup shapes; each track, in track order, puts the
// shapes of its current frame over it, part by part, in the setup's drawing
// order (parts the setup lacks come after it). A shape with a skin is drawn
// only while that skin is on. Shapes move with their bone; a frame's "bones"
// move bones by that much while the frame shows, on top of their own
// position. Listing a part with a width of 0 hides it.

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/media/SkeletonAnimation.h"

namespace engine::media {

struct DrawnShape {
    std::string part;
    std::string bone;
    std::string kind = "rect";
    float x = 0, y = 0, w = 0, h = 0, rotation = 0;
    std::uint32_t rgba = 0xffffffffu;
    std::string skin;
    auto operator<=>(const DrawnShape&) const = default;
};

class ShapeSkeleton : public SkeletonAnimationBase {
public:
    // nullptr with a log line when the data is missing or not an object;
    // malformed entries inside are skipped with a log line.
    static std::unique_ptr<ShapeSkeleton> Load(const std::string& resourceName);
    static std::unique_ptr<ShapeSkeleton> FromJson(const Json& data, const std::string& nameForLogs);

    void SetSlotsToSetupPose() override;
    void Apply() override;

    // What to draw now, bone offsets applied, in drawing order.
    const std::vector<DrawnShape>& Pose() const { return _pose; }
    std::uint64_t PoseVersion() const override { return _poseVersion; }

private:
    struct BoneOffset {
        std::string bone;
        float x = 0, y = 0;
    };
    struct Frame {
        float time = 0;
        std::vector<DrawnShape> shapes;
        std::vector<BoneOffset> bones;
    };
    struct Clip {
        std::string name;
        std::vector<Frame> frames;  // by time
    };
    ShapeSkeleton(std::vector<AnimationInfo> animations, std::vector<std::string> skins, std::vector<Bone> bones,
                  std::vector<DrawnShape> setup, std::vector<Clip> clips);
    void Compose(const std::vector<const Frame*>& frames);

    std::vector<DrawnShape> _setup;
    std::vector<Clip> _clips;
    std::vector<DrawnShape> _pose;
    std::uint64_t _poseVersion = 0;
    // What the pose was last composed from.
    bool _composed = false;
    std::vector<const Frame*> _composedFrames;
    std::string _composedSkin;
    std::vector<float> _composedBones;
};

}  // namespace engine::media
