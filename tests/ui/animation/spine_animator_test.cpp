// The skeletal-animation wrappers against the recording fake skeleton:
// chaining of a script's animations, start offsets and their replacement,
// stop and reset, the animator's calls, bones placed from world positions,
// and scripts read from JSON. Frames are driven by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/UIFactory.h"
#include "engine/core/App.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/media/fake/FakeSkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"
#include "ui/animation/SpineAnimator.h"
#include "ui/animation/SpineAnimatorContainer.h"

namespace {

using engine::media::FakeSkeletonAnimation;
using engine::media::SkeletonGraphic;
using lm::SpineAnimator;
using lm::SpineAnimatorAnimationInfo;
using lm::SpineAnimatorContainer;
using lm::SpineAnimatorTrackInfo;
using lm::SpineAnimatorTracksInfo;
using lmtest::FrameDriver;
using Calls = std::vector<std::string>;

// The skeleton is shared with the graphic, so its call list can still be read after the animator
// is destroyed. The two raw pointers belong to the game object and are valid only as long as it
// is.
struct Puppet {
    std::shared_ptr<FakeSkeletonAnimation> skeleton;
    SkeletonGraphic* graphic = nullptr;
    SpineAnimator* animator = nullptr;
};

// Builds a game object with a recording skeleton. The durations matter to the tests: an animation
// queued without a delay of its own starts after the length of the one before it, 2 s for "idle"
// or 0.8 s for "wave". The one bone starts at 0.1, 0.2.
Puppet MakePuppet(const std::string& name, std::vector<std::string> skins = {}) {
    Puppet p;
    p.skeleton = std::make_shared<FakeSkeletonAnimation>(
        std::vector<engine::media::AnimationInfo>{{"idle", 2.0f}, {"wave", 0.8f}, {"jump", 1.25f}, {"sit", 3.0f}},
        std::vector<std::string>{"default", "ball"}, std::vector<engine::media::Bone>{{"paw", 0.1f, 0.2f, 0.1f, 0.2f}});
    engine::RectTransform* rt = engine::UIFactory::CreateObject(name);
    rt->GetObject().SetActive(false);  // as a template is built: values first, then it wakes
    p.graphic = rt->GetObject().AddComponent<SkeletonGraphic>(p.skeleton);
    p.animator = rt->GetObject().AddComponent<SpineAnimator>(p.graphic);
    // Has to come before the object wakes, because the animator picks its first skin when it
    // initialises.
    p.animator->SetHasAnimationsSkins(std::move(skins));
    rt->GetObject().SetActive(true);
    EXPECT_TRUE(p.animator->IsInitialized());
    // Drops the calls made during initialisation, so a test's expected list starts with its own
    // first action.
    p.skeleton->calls.clear();
    return p;
}

// One script is an animator with its tracks. In the nested braces a track is its index and its
// animations, and an animation is its name, whether it loops, its start delay and its start
// offset, both in seconds.
SpineAnimatorTracksInfo Script(SpineAnimator* a, std::vector<SpineAnimatorTrackInfo> tracks) {
    SpineAnimatorTracksInfo s;
    s.SpineAnimator = a;
    s.ListTracks = std::move(tracks);
    return s;
}

// Counts exact matches of a recorded call, arguments included.
long CountOf(const Calls& calls, const std::string& call) { return std::count(calls.begin(), calls.end(), call); }

// Gives each test a fresh container and takes the engine down afterwards, so no object or tween
// passes from one test to the next.
class SpineAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { container = engine::Object::Create("Container")->AddComponent<SpineAnimatorContainer>(); }
    void TearDown() override {
        // Tweens end first, while the objects they may act on still exist.
        engine::Tweens::KillAll();
        engine::App::Shutdown();
    }
    SpineAnimatorContainer* container = nullptr;
};

// The first animation of a track is set and the later ones are queued behind it. Tracks are
// independent, so each has its own chain.
TEST_F(SpineAnimatorTest, AScriptChainsItsAnimationsByDurationOrByTheirDelay) {
    Puppet p = MakePuppet("Pet");
    container->SetSpineAnimatorTracksInfos(
        {Script(p.animator, {{0, {{"wave", false, 0, 0}, {"jump", false, 0, 0}, {"idle", true, 0.5f, 0}}},
                             {2, {{"sit", true, 0, 0}, {"wave", false, 1.75f, 0}}}})});
    container->PlayTrack(0);
    // "jump" has no delay and is queued at the 0.8 s length of "wave"; "idle" brings its own 0.5
    // s, which replaces the 1.25 s length of "jump".
    EXPECT_EQ(p.skeleton->calls,
              (Calls{"SetAnimation 0 wave once", "AddAnimation 0 jump once 0.8", "AddAnimation 0 idle loop 0.5",
                     "SetAnimation 2 sit loop", "AddAnimation 2 wave once 1.75"}));
    EXPECT_FALSE(container->IsHoldingOffset());
    // By the queue times "jump" starts at 0.8 s and "idle" at 0.8 + 0.5 = 1.3 s, which the checks
    // at 0.9 s and 1.4 s bracket. On track 2 "wave" is due at 1.75 s: not yet at 1.4 s, but there
    // at 1.9 s.
    FrameDriver::RunFor(0.9);
    EXPECT_EQ(p.animator->GetCurrent(0)->AnimationName(), "jump");
    FrameDriver::RunFor(0.5);
    EXPECT_EQ(p.animator->GetCurrent(0)->AnimationName(), "idle");
    EXPECT_EQ(p.animator->GetCurrent(2)->AnimationName(), "sit");
    FrameDriver::RunFor(0.5);
    EXPECT_EQ(p.animator->GetCurrent(2)->AnimationName(), "wave");
}

// An offset is a hold: the script is set up at once, but the animator's time scale stays 0 until
// the offset is over.
TEST_F(SpineAnimatorTest, AStartOffsetHoldsTheFirstFrameStill) {
    Puppet p = MakePuppet("Pet");
    container->SetSpineAnimatorTracksInfos(
        {Script(p.animator, {{0, {{"idle", true, 0, 1.2f}, {"wave", false, 0, 0}}}})});
    container->PlayTrack(0);
    // The time scale drops to 0 before the animation is set, so it cannot advance in between. The
    // queued "wave" still gets the full 2 s of "idle" as its delay, not lengthened by the offset.
    EXPECT_EQ(p.skeleton->calls, (Calls{"TimeScale 0", "SetAnimation 0 idle loop", "AddAnimation 0 wave once 2"}));
    EXPECT_TRUE(container->IsHoldingOffset());
    // Still inside the 1.2 s offset; the next 0.1 s carries the clock to 1.25 s, just past it.
    FrameDriver::RunFor(1.15);
    EXPECT_EQ(p.animator->TimeScale(), 0.0f);
    EXPECT_EQ(p.animator->GetCurrent(0)->TrackTime(), 0.0f) << "the first frame, standing still";
    FrameDriver::RunFor(0.1);
    EXPECT_EQ(p.animator->TimeScale(), 1.0f);
    EXPECT_FALSE(container->IsHoldingOffset());
    // About 0.05 s of the last step lies after the offset, so the track has moved, but not by the
    // whole step.
    EXPECT_GT(p.animator->GetCurrent(0)->TrackTime(), 0.0f);
    EXPECT_LT(p.animator->GetCurrent(0)->TrackTime(), 0.1f);
}

// An index outside the list must do nothing at all, not even stop what is running.
TEST_F(SpineAnimatorTest, PlayTrackOutsideTheListLeavesTheRunningScriptAlone) {
    Puppet p = MakePuppet("Pet");
    container->SetSpineAnimatorTracksInfos(
        {Script(p.animator, {{0, {{"idle", true, 0, 1.2f}}}}), Script(p.animator, {{0, {{"sit", true, 0, 0}}}})});
    container->PlayTrack(0);
    FrameDriver::RunFor(0.5);
    // Compared as a whole after each call, so any extra call on the skeleton would show.
    const Calls before = p.skeleton->calls;
    // With two scripts, -1 and 2 are the nearest indexes on either side of the valid ones.
    for (int outside : {-1, 2}) {
        SCOPED_TRACE(outside);
        container->PlayTrack(outside);
        EXPECT_EQ(p.skeleton->calls, before);
        EXPECT_EQ(p.animator->TimeScale(), 0.0f);
        EXPECT_TRUE(container->IsHoldingOffset());
    }
    // 0.5 s + 0.75 s = 1.25 s since the start, so the 1.2 s offset ran on without being restarted
    // by the ignored calls.
    FrameDriver::RunFor(0.75);
    EXPECT_EQ(p.animator->TimeScale(), 1.0f) << "the offset ran to its end";
}

// Starting something new while an offset holds an animator must release that animator, even if the
// new script belongs to another one or has no offset; otherwise it would stand still for good.
TEST_F(SpineAnimatorTest, AStartWithinAnOffsetGivesTheAnimatorItsTimeScaleBack) {
    Puppet pet = MakePuppet("Pet");
    Puppet other = MakePuppet("Other");
    container->SetSpineAnimatorTracksInfos({Script(pet.animator, {{0, {{"idle", true, 0, 1.2f}}}}),
                                            Script(pet.animator, {{0, {{"sit", true, 0, 0}}}}),
                                            Script(other.animator, {{1, {{"wave", true, 0, 0.6f}}}})});
    container->PlayTrack(0);
    FrameDriver::RunFor(0.5);
    // Starts 0.5 s into a 1.2 s hold. The time scale must be back at once, without waiting for a
    // frame.
    container->PlayTrack(1);
    EXPECT_EQ(pet.animator->TimeScale(), 1.0f);
    EXPECT_FALSE(container->IsHoldingOffset());
    EXPECT_EQ(pet.animator->GetCurrent(0)->AnimationName(), "sit");
    FrameDriver::RunFor(0.3);
    EXPECT_GT(pet.animator->GetCurrent(0)->TrackTime(), 0.25f) << "moving";

    // The first offset's end no longer reaches the animator: a later hold stays.
    container->PlayTrack(0);
    FrameDriver::RunFor(0.5);
    // Started through another animator, this cuts the hold on the pet, which had 0.7 s to go, and
    // begins a 0.6 s hold on the other.
    container->StartOneAnimatorAnimation(other.animator);
    EXPECT_EQ(pet.animator->TimeScale(), 1.0f);
    EXPECT_EQ(other.animator->TimeScale(), 0.0f);
    // Set to 0 by hand as a probe: if the cut offset were still alive, it would end within the
    // next second and put the time scale back to 1.
    pet.animator->SetTimeScale(0.0f);
    FrameDriver::RunFor(1.0);
    EXPECT_EQ(other.animator->TimeScale(), 1.0f);
    EXPECT_EQ(pet.animator->TimeScale(), 0.0f) << "the replaced offset never fired";
    // The script was set up once, at its start; the end of the offset only releases the time and
    // does not set the animation again.
    EXPECT_EQ(CountOf(other.skeleton->calls, "SetAnimation 1 wave loop"), 1);

    // A container destroyed within an offset lets go of its animator too.
    container->StartOneAnimatorAnimation(other.animator);
    EXPECT_EQ(other.animator->TimeScale(), 0.0f);
    // From here on the fixture's container pointer must not be used.
    engine::Object::Destroy(container);
    // A single frame, far less than the 0.6 s offset, so the time scale comes back through the
    // destruction and not through the offset running out.
    FrameDriver::Step();
    EXPECT_EQ(other.animator->TimeScale(), 1.0f);
}

// Starting all scripts together gives each its own offset, unlike a single start, which replaces
// the offset that is running.
TEST_F(SpineAnimatorTest, StartingEveryScriptRunsTheirOffsetsSideBySide) {
    Puppet a = MakePuppet("A");
    Puppet b = MakePuppet("B");
    container->SetSpineAnimatorTracksInfos(
        {Script(a.animator, {{0, {{"idle", true, 0, 0.5f}}}}),
         Script(b.animator, {{0, {{"sit", true, 0, 1.0f}}}, {1, {{"wave", true, 0, 0}}}})});
    container->DefaultStartContainerAnimation();
    // Only "sit" has an offset, but the time scale belongs to the whole animator, so "wave" on
    // track 1 waits with it.
    EXPECT_EQ(b.skeleton->calls, (Calls{"TimeScale 0", "SetAnimation 0 sit loop", "SetAnimation 1 wave loop"}));
    // At 0.6 s the 0.5 s offset of the first animator is over while the 1.0 s one of the second
    // still holds; at 1.1 s both are over.
    FrameDriver::RunFor(0.6);
    EXPECT_EQ(a.animator->TimeScale(), 1.0f);
    EXPECT_EQ(b.animator->TimeScale(), 0.0f);
    FrameDriver::RunFor(0.5);
    EXPECT_EQ(b.animator->TimeScale(), 1.0f);

    // StartOneAnimatorAnimation: the first script of that animator only; an unknown one starts nothing.
    a.skeleton->calls.clear();
    b.skeleton->calls.clear();
    container->StartOneAnimatorAnimation(b.animator);
    // The container's other animators are left alone by a start that names one of them.
    EXPECT_TRUE(a.skeleton->calls.empty());
    EXPECT_EQ(CountOf(b.skeleton->calls, "SetAnimation 0 sit loop"), 1);
    b.skeleton->calls.clear();
    // The start just above began a new 1.0 s hold, and this call cuts it even though no script has
    // a null animator.
    container->StartOneAnimatorAnimation(nullptr);
    EXPECT_EQ(b.skeleton->calls, (Calls{"TimeScale 1"})) << "the cut offset lets go of it; nothing starts";
}

// The first animator has three scripts here, on tracks 0, 1 and 0 again, and the second has one.
// That shows which of the calls work per animator and which per script.
TEST_F(SpineAnimatorTest, ResetEndsEachAnimatorOnceAndStopEndsItPerScript) {
    Puppet p = MakePuppet("Pet");
    Puppet q = MakePuppet("Other");
    container->SetSpineAnimatorTracksInfos(
        {Script(p.animator, {{0, {{"idle", true, 0, 0}}}}), Script(q.animator, {{0, {{"sit", true, 0, 0}}}}),
         Script(p.animator, {{1, {{"wave", true, 0, 0}}}}), Script(p.animator, {{0, {{"jump", true, 0, 0}}}})});
    container->DefaultStartContainerAnimation();
    p.skeleton->calls.clear();
    container->DefaultResetContainerAnimation();
    // The animator is ended once, for both tracks that play, although three scripts name it. The
    // first setup pose belongs to ending the animations, the second to the reset after it.
    EXPECT_EQ(p.skeleton->calls, (Calls{"SetEmptyAnimation 0 0", "SetEmptyAnimation 1 0", "ClearTracks",
                                        "SetToSetupPose", "SetToSetupPose"}));
    EXPECT_EQ(CountOf(q.skeleton->calls, "ClearTracks"), 1);
    EXPECT_EQ(p.animator->GetCurrent(0), nullptr);

    container->DefaultStartContainerAnimation();
    p.skeleton->calls.clear();
    // Stop walks through the scripts, so it reaches this animator three times, and only the first
    // time are there tracks to clear.
    container->DefaultStopContainerAnimation();
    EXPECT_EQ(CountOf(p.skeleton->calls, "ClearTracks"), 1) << "once with tracks; the later ends find none";
    container->DefaultStartContainerAnimation();
    container->DefaultStopContainerAnimation();
    p.skeleton->calls.clear();
    container->DefaultDisposeContainerAnimation();
    // With no tracks left after the stop there is nothing to end, so what remains is one return to
    // the setup pose for each of the three scripts.
    EXPECT_EQ(p.skeleton->calls, (Calls{"SetToSetupPose", "SetToSetupPose", "SetToSetupPose"}));
}

TEST_F(SpineAnimatorTest, TheAnimatorsCallsInOrder) {
    lmtest::LogCapture log;
    // One skin is given, and it differs from the skeleton's "default", so the next check cannot
    // pass by accident.
    Puppet p = MakePuppet("Pet", {"ball"});
    EXPECT_EQ(p.skeleton->Skin(), "ball") << "the first template skin at initialisation";
    EXPECT_GE(p.skeleton->updates, 1);

    // End: an empty animation on each track that plays, then no tracks and the setup pose.
    p.animator->SetAnimation(0, "idle", true);
    p.animator->SetAnimation(2, "wave", false);
    // Keeps hold of the track's entry, because GetCurrent no longer gives it once the tracks are
    // cleared.
    auto old = p.animator->GetCurrent(2);
    FrameDriver::RunFor(0.5);
    p.skeleton->calls.clear();
    p.animator->EndAnimations();
    // Track 1 plays nothing, so it gets no empty animation. The order matters: the tracks have to
    // be known to be emptied before they are cleared.
    EXPECT_EQ(p.skeleton->calls,
              (Calls{"SetEmptyAnimation 0 0", "SetEmptyAnimation 2 0", "ClearTracks", "SetToSetupPose"}));
    // Half a second had been played, so the entry's time was put back to the start when the
    // animations ended.
    EXPECT_EQ(old->TrackTime(), 0.0f);
    p.skeleton->calls.clear();
    // Ending twice is harmless: without tracks not even the setup pose is applied again.
    p.animator->EndAnimations();
    EXPECT_TRUE(p.skeleton->calls.empty()) << "nothing to end";

    // Skins, freezing, looping, an animation the skeleton lacks.
    p.animator->SetSkin("default");
    // A skin change is followed by a reset of the slots, so that they take the parts of the new
    // skin.
    EXPECT_EQ(p.skeleton->calls, (Calls{"SetSkin default", "SetSlotsToSetupPose"}));
    p.animator->SetFreezeAnimationState(true);
    EXPECT_TRUE(p.graphic->Frozen());
    p.animator->SetFreezeAnimationState(false);
    p.animator->SetAnimation(0, "wave", false);
    // Changes the entry that is already playing, without setting the animation anew.
    p.animator->SetLoopAnimationState(0, true);
    EXPECT_TRUE(p.animator->GetCurrent(0)->Loop());
    // An unknown name gives null and one logged error, so callers have to allow for a null entry.
    EXPECT_EQ(p.animator->AddAnimation(0, "fly", false, 0), nullptr);
    EXPECT_EQ(log.Count({"no animation named 'fly'"}), 1);

    // The names of the skeleton; without a graphic an error and nothing else.
    p.animator->PrepareSpineObjectInfo();
    EXPECT_EQ(p.animator->HasAnimationsReferenceAssets(), (std::vector<std::string>{"idle", "wave", "jump", "sit"}));
    EXPECT_EQ(p.animator->HasAnimationsSkins(), (std::vector<std::string>{"default", "ball"}));
    // An animator without a graphic stays uninitialised, and playing on it gives null instead of
    // crashing.
    auto* lone = engine::Object::Create("Lone")->AddComponent<SpineAnimator>();
    lone->PrepareSpineObjectInfo();
    EXPECT_EQ(log.Count({"[lm::SpineAnimator] PrepareSpineObjectInfo cant be, SpineObject is null"}), 1);
    EXPECT_FALSE(lone->IsInitialized());
    EXPECT_EQ(lone->SetAnimation(0, "idle", true), nullptr);

    // Destroyed: its animations end.
    p.animator->SetAnimation(1, "sit", true);
    p.skeleton->calls.clear();
    // Takes effect by the next frame. The skeleton outlives the animator through the test's shared
    // pointer, so its calls can still be counted.
    engine::Object::Destroy(p.animator);
    FrameDriver::Step();
    EXPECT_EQ(CountOf(p.skeleton->calls, "ClearTracks"), 1);
    EXPECT_GE(CountOf(p.skeleton->calls, "SetToSetupPose"), 1);
}

// Turns a world position into the graphic's local space, then divides by 100 for the bone.
TEST_F(SpineAnimatorTest, BonesTakeWorldPositionsInHundredthsOfTheGraphicsSpace) {
    Puppet p = MakePuppet("Pet");
    engine::RectTransform* rt = p.graphic->rectTransform();
    rt->SetAnchoredPosition({200, 100});
    rt->SetLocalScale({2, 2});
    // With the graphic at 200, 100 and scale 2, x is (300 - 200) / 2 = 50 and y is (300 - 100) / 2
    // = 100; in hundredths that is 0.5 and 1.0. The third coordinate has no part in it.
    p.animator->SetBoneWorldPos("paw", {300, 300, 7});
    const engine::media::Bone* paw = p.skeleton->FindBone("paw");
    EXPECT_FLOAT_EQ(paw->x, 0.5f);
    EXPECT_FLOAT_EQ(paw->y, 1.0f);
    // The skeleton has no such bone, so the call changes nothing, and the paw keeps its place.
    p.animator->SetBoneWorldPos("tail", {0, 0, 0});
    EXPECT_FLOAT_EQ(paw->x, 0.5f);
    EXPECT_FLOAT_EQ(paw->y, 1.0f);
    // Disposing takes the moved bone back to its setup position.
    p.animator->DisposeAnimator();
    EXPECT_FLOAT_EQ(paw->x, 0.1f);
    EXPECT_FLOAT_EQ(paw->y, 0.2f);
}

// A bad entry is logged and left out at its own level, so one faulty animation costs neither its
// track nor its script.
TEST_F(SpineAnimatorTest, ScriptsReadFromJsonSkipWhatDoesNotFit) {
    lmtest::LogCapture log;
    Puppet p = MakePuppet("Pet");
    auto json = engine::ParseJson(R"([
      {"name": "two", "tracks": [
        {"track": 0, "animations": [{"animation": "idle", "startOffset": 1.5},
                                    {"animation": "wave", "loop": true, "startDelay": 0.25},
                                    {"loop": true}]},
        {"track": -1, "animations": []},
        {"track": 3, "animations": [{"animation": "sit", "startDelay": -2}]}]},
      {"name": "broken"},
      7,
      {"tracks": []}
    ])");
    ASSERT_TRUE(json);
    auto scripts = SpineAnimatorTracksInfo::ListFromJson(*json, p.animator, "Test");
    // "broken" has no track list and 7 is no object, so both are dropped. The last entry stays,
    // because an empty list of tracks is valid and a name is not required.
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].SpineAnimator.Get(), p.animator);
    // The track numbered -1 is dropped; 0 and 3 stay, and the gap between them is allowed.
    ASSERT_EQ(scripts[0].ListTracks.size(), 2u);
    const auto& first = scripts[0].ListTracks[0];
    EXPECT_EQ(first.TrackIndex, 0);
    // The third animation has a loop flag but no name to play, so it is left out.
    ASSERT_EQ(first.ListAnimations.size(), 2u);
    EXPECT_EQ(first.ListAnimations[0].SpineAnimation, "idle");
    // Looping has to be asked for: an animation without the key plays once.
    EXPECT_FALSE(first.ListAnimations[0].SpineAnimationLoop);
    EXPECT_FLOAT_EQ(first.ListAnimations[0].SequenceStartOffset, 1.5f);
    EXPECT_TRUE(first.ListAnimations[1].SpineAnimationLoop);
    EXPECT_FLOAT_EQ(first.ListAnimations[1].SpineAnimationStartDelay, 0.25f);
    EXPECT_EQ(scripts[0].ListTracks[1].TrackIndex, 3);
    // A negative delay is logged and becomes 0, and the animation itself is kept.
    EXPECT_FLOAT_EQ(scripts[0].ListTracks[1].ListAnimations[0].SpineAnimationStartDelay, 0.0f);
    EXPECT_TRUE(scripts[1].ListTracks.empty());
    // The count is exact, so an error logged for an entry that is fine would fail here too.
    EXPECT_EQ(log.Errors().size(), 5u);  // the nameless animation, track -1, the delay, "broken", 7
    // Anything but an array gives an empty list. This comes after the error count, so whatever it
    // logs does not enter that number.
    EXPECT_TRUE(SpineAnimatorTracksInfo::ListFromJson(engine::Json::object(), p.animator, "Test").empty());
}

}  // namespace
