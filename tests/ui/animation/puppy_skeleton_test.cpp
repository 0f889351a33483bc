// The shipped puppy: the skeleton and its ten pet scripts load cleanly, every
// animation a script names exists and looks different from the others, the
// props show where the scripts call for them, and each script reaches the
// animation it ends in.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/canvas/UIFactory.h"
#include "engine/core/App.h"
#include "engine/io/Resources.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/tween/Tweens.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"
#include "ui/animation/SpineAnimator.h"
#include "ui/animation/SpineAnimatorContainer.h"

namespace {

using engine::media::DrawnShape;
using engine::media::ShapeSkeleton;

// The pet's tracks, in the order of their numbers.
const std::vector<std::string> kPetScripts = {
    "unsleep_to_happy", "unsleep_to_happy_ball", "happy",        "happy_ball",  "unsleep_to_sad", "sad",
    "eating",           "simple_to_sad",         "bad_to_happy", "happy_to_bad"};

// Gives null when the skeleton does not load, so each test asserts on the result before using it.
std::unique_ptr<ShapeSkeleton> LoadPuppy() { return ShapeSkeleton::Load("Skeletons/Puppy"); }

// Returns the script list itself, or a null value when the resource is missing or has another
// shape; the first test turns that into a failure by asking for an array.
engine::Json LoadScripts() {
    auto j = engine::Resources::LoadJson("Skeletons/PuppyScripts");
    return j && j->is_object() && j->contains("_scripts") ? (*j)["_scripts"] : engine::Json();
}

// The poses an animation shows over its length, sampled every 0.05 s.
std::vector<std::vector<DrawnShape>> Poses(ShapeSkeleton& sk, const std::string& name) {
    // Tracks and pose are both reset, so nothing of the animation sampled before shows up in this
    // one's poses.
    sk.ClearTracks();
    sk.SetToSetupPose();
    sk.SetAnimation(0, name, false);
    std::vector<std::vector<DrawnShape>> out;
    // The name must be one the skeleton has, since the duration is read without a check.
    const float length = *sk.AnimationDuration(name);
    for (float t = 0; t <= length; t += 0.05f) {
        sk.Apply();
        // The pose is taken before time moves on, so the first sample is the animation at 0 s.
        // Equal neighbours are stored once, so an animation that stands still gives a single pose
        // however long it is.
        if (out.empty() || out.back() != sk.Pose()) out.push_back(sk.Pose());
        sk.Update(0.05f);
    }
    return out;
}

// Whether some pose of the animation draws the part.
bool Shows(ShapeSkeleton& sk, const std::string& animation, const std::string& part) {
    // A part scaled to zero width or height counts as not drawn, which is how a prop can be in the
    // pose list and still be hidden.
    for (const auto& pose : Poses(sk, animation))
        for (const auto& s : pose)
            if (s.part == part && s.w > 0 && s.h > 0) return true;
    return false;
}

// Checks that the data files agree with each other: script names and order against kPetScripts,
// and the animations in the scripts against the skeleton.
TEST(PuppySkeleton, LoadsCleanlyWithTheTenPetScripts) {
    lmtest::LogCapture log;
    auto puppy = LoadPuppy();
    ASSERT_NE(puppy, nullptr);
    const engine::Json scripts = LoadScripts();
    ASSERT_TRUE(scripts.is_array());
    ASSERT_EQ(scripts.size(), kPetScripts.size());
    std::set<std::string> used;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        EXPECT_EQ(engine::JsonGet<std::string>(scripts[i], "name", ""), kPetScripts[i]);
        // Gathered in a set, so an animation used by several scripts is looked up once.
        for (const auto& track : scripts[i]["tracks"])
            for (const auto& a : track["animations"]) used.insert(engine::JsonGet<std::string>(a, "animation", ""));
    }
    // No animator is needed for reading the scripts; this only shows that every entry parses.
    auto parsed = lm::SpineAnimatorTracksInfo::ListFromJson(scripts, nullptr, "Skeletons/PuppyScripts");
    EXPECT_EQ(parsed.size(), kPetScripts.size());
    for (const auto& name : used) EXPECT_TRUE(puppy->AnimationDuration(name)) << name;
    // Asked for by name, so it has to exist whether or not a script plays it.
    EXPECT_TRUE(puppy->AnimationDuration("sleep"));
    // Covers everything since the capture began: loading the skeleton, loading the scripts and
    // parsing them.
    EXPECT_TRUE(log.Errors().empty());

    // The setup pose is a whole puppy.
    std::set<std::string> shown;
    for (const auto& s : puppy->Pose())
        if (s.w > 0) shown.insert(s.part);
    for (const char* part : {"head", "ear_l", "ear_r", "body", "tail", "eye_l", "eye_r", "nose", "paw_l", "paw_r"})
        EXPECT_TRUE(shown.count(part)) << part;
}

TEST(PuppySkeleton, EveryAnimationLooksDifferentAndShowsItsProps) {
    auto puppy = LoadPuppy();
    ASSERT_NE(puppy, nullptr);
    std::vector<std::pair<std::string, std::vector<std::vector<DrawnShape>>>> seen;
    // Taken before the first call of Poses, while no animation has touched the skeleton yet.
    const std::vector<DrawnShape> setup = puppy->Pose();
    for (const auto& info : puppy->Animations()) {
        SCOPED_TRACE(info.name);
        auto poses = Poses(*puppy, info.name);
        // One stored pose equal to the setup pose would mean that the animation moves nothing.
        EXPECT_FALSE(poses.size() == 1 && poses[0] == setup) << "moves away from the setup pose";
        // Each new animation is compared with all earlier ones, so every pair is covered once: 36
        // comparisons for nine animations.
        for (const auto& [name, other] : seen) EXPECT_NE(poses, other) << "looks like " << name;
        seen.emplace_back(info.name, std::move(poses));
    }
    // An animation added to the skeleton has to be counted here too.
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_TRUE(Shows(*puppy, "eating", "bowl"));
    EXPECT_TRUE(Shows(*puppy, "eating", "bone_shaft"));
    EXPECT_TRUE(Shows(*puppy, "happy_ball", "ball"));
    EXPECT_TRUE(Shows(*puppy, "happy", "heart_b"));
    EXPECT_TRUE(Shows(*puppy, "sad", "tear"));
    EXPECT_TRUE(Shows(*puppy, "sleep", "z1_d"));
    // The props of other animations must stay hidden, so a prop that is simply always drawn fails
    // here.
    EXPECT_FALSE(Shows(*puppy, "happy", "bowl"));
    EXPECT_FALSE(Shows(*puppy, "sleep", "ball"));
}

// Each pet script on the real puppy: what plays at once, and where it ends.
TEST(PuppySkeleton, EachScriptEndsInItsLastAnimation) {
    struct Case {
        int script;
        const char* first;
        const char* last;
        double lastFrom;  // seconds
    };
    // The last column is the time after the start by which the final animation must be playing.
    // Script 6, for example, starts with "eating" and is checked for "happy" at 4.9 s and again at
    // 6.9 s. Scripts that hold one animation have the same name twice and 0.
    const Case cases[] = {{0, "unsleep", "happy", 1.2},  {1, "unsleep", "happy_ball", 1.2},
                          {2, "happy", "happy", 0},      {3, "happy_ball", "happy_ball", 0},
                          {4, "unsleep", "sad", 2.1},    {5, "sad", "sad", 0},
                          {6, "eating", "happy", 4.8},   {7, "simple", "sad", 3.9},
                          {8, "to_happy", "happy", 0.9}, {9, "happy", "sad", 1.5}};
    std::shared_ptr<ShapeSkeleton> skeleton = LoadPuppy();
    ASSERT_NE(skeleton, nullptr);
    engine::RectTransform* rt = engine::UIFactory::CreateObject("Puppy");
    auto* graphic = rt->GetObject().AddComponent<engine::media::SkeletonGraphic>(skeleton);
    auto* animator = rt->GetObject().AddComponent<lm::SpineAnimator>(graphic);
    auto* container = rt->GetObject().AddComponent<lm::SpineAnimatorContainer>();
    // Here the scripts are read with the real animator, so that playing one drives this skeleton.
    container->SetSpineAnimatorTracksInfos(
        lm::SpineAnimatorTracksInfo::ListFromJson(LoadScripts(), animator, "Skeletons/PuppyScripts"));
    for (const Case& c : cases) {
        SCOPED_TRACE(kPetScripts[static_cast<std::size_t>(c.script)]);
        // One animator plays all ten scripts in turn, so what the previous one left on the tracks
        // is cleared first.
        container->DefaultResetContainerAnimation();
        container->PlayTrack(c.script);
        lmtest::FrameDriver::Step();
        ASSERT_NE(animator->GetCurrent(0), nullptr);
        EXPECT_EQ(animator->GetCurrent(0)->AnimationName(), c.first);
        // The extra 0.1 s keeps the check clear of the frame on which the change happens.
        lmtest::FrameDriver::RunFor(c.lastFrom + 0.1);
        EXPECT_EQ(animator->GetCurrent(0)->AnimationName(), c.last);
        // Two more seconds show that the script has nothing queued after its last animation.
        lmtest::FrameDriver::RunFor(2.0);
        EXPECT_EQ(animator->GetCurrent(0)->AnimationName(), c.last) << "and stays";
    }
    // Tweens are ended before the app goes down, in the same order as the other animation tests do
    // it.
    engine::Tweens::KillAll();
    engine::App::Shutdown();
}

}  // namespace
