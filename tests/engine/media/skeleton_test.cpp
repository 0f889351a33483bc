// Skeletal animation: track timing (queues, delays, empty animations, time
// scales), the desktop shape skeleton's poses, the graphic's frame updates
// and the recording fake.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/media/fake/FakeSkeletonAnimation.h"
#include "support/TestEnv.h"

namespace {
using namespace engine::media;

// Checks skeletal animation timing and posing without rendering anything. MakeState takes
// durations from a lookup of three names, so the timing tests need no skeleton data, and Now turns
// a track into a short string to compare. The shape tests parse JSON held in the code, advance
// time with Update, rebuild the pose with Apply and read it through Part. The last tests drive a
// FakeSkeletonAnimation, first through a SkeletonGraphic stepped by app frames, then directly.
AnimationState MakeState() {
    return AnimationState([](const std::string& name) -> std::optional<float> {
        if (name == "a") return 1.0f;
        if (name == "b") return 2.0f;
        if (name == "c") return 0.5f;
        return std::nullopt;
    });
}

// Gives the name and the track time in hundredths of a second, or "-" when the track has no entry;
// 0.25 s into "a" reads "a@25". The track time keeps growing over loops, unlike the animation
// time.
std::string Now(const AnimationState& s, int track = 0) {
    auto e = s.GetCurrent(track);
    if (!e) return "-";
    return (e->IsEmptyAnimation() ? std::string("<empty>") : e->AnimationName()) + "@" +
           std::to_string(static_cast<int>(std::lround(e->TrackTime() * 100)));
}

// Steps of 0.25 s are exact in binary, so the changes fall right on a step: "b" starts at 1.0 s on
// the fourth update, "c" at 1.5 s on the sixth, each at track time 0.
TEST(AnimationStateTest, QueuedEntriesStartAfterTheirDelays) {
    auto s = MakeState();
    ASSERT_TRUE(s.SetAnimation(0, "a", false));
    s.AddAnimation(0, "b", false, 1.0f);  // when "a" has run 1 s
    s.AddAnimation(0, "c", true, 0.5f);   // 0.5 s after "b" started
    EXPECT_EQ(s.Queued(0).size(), 2u);
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        s.Update(0.25f);
        seen.push_back(Now(s));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a@25", "a@50", "a@75", "b@0", "b@25", "c@0", "c@25", "c@50"}));
    EXPECT_FLOAT_EQ(s.GetCurrent(0)->AnimationTime(), 0.0f);  // looping: wrapped at 0.5 s
}

// A delay of zero or less is counted from the end of the entry before it and resolved when the
// entry is added, even if that earlier entry is itself still queued.
TEST(AnimationStateTest, DelayOfZeroMeansAfterThePreviousEntry) {
    auto s = MakeState();
    s.SetAnimation(0, "b", false);
    auto next = s.AddAnimation(0, "a", true, 0.0f);
    EXPECT_FLOAT_EQ(next->Delay(), 2.0f);  // the duration of "b"
    auto after = s.AddAnimation(0, "c", false, -0.25f);
    EXPECT_FLOAT_EQ(after->Delay(), 0.75f);  // "a" lasts 1 s, less 0.25

    auto looping = MakeState();
    auto first = looping.SetAnimation(1, "a", true);
    // At 2.3 s a 1 s loop is in its third round, so the next loop end, and with it the delay, is
    // 3.0. With only track 1 in use the count is still 2, and track 0 reads as null.
    looping.Update(2.3f);
    EXPECT_FLOAT_EQ(looping.AddAnimation(1, "c", false, 0.0f)->Delay(), 3.0f);  // the end of the current loop
    EXPECT_EQ(looping.TrackCount(), 2);
    EXPECT_EQ(looping.GetCurrent(0), nullptr);
}

// With nothing before it the entry becomes current at once, but its time stands at 0 until the
// delay is used up: of 0.25 + 0.5 = 0.75 s, 0.5 s go to the delay and 0.25 s to the animation.
TEST(AnimationStateTest, AddingToAnEmptyTrackHoldsItsTimeForTheDelay) {
    auto s = MakeState();
    s.AddAnimation(0, "a", false, 0.5f);
    s.Update(0.25f);
    EXPECT_EQ(Now(s), "a@0");
    s.Update(0.5f);
    EXPECT_EQ(Now(s), "a@25");
}

TEST(AnimationStateTest, SetReplacesEmptyEndsAndUnknownNamesChangeNothing) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it has to be reset before that vector goes out of
    // scope.
    engine::Log::SetSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    auto s = MakeState();
    s.SetAnimation(0, "a", false);
    s.AddAnimation(0, "b", false, 0);
    EXPECT_EQ(s.SetAnimation(0, "nope", true), nullptr);
    EXPECT_EQ(s.AddAnimation(0, "nope", true, 0), nullptr);
    EXPECT_EQ(Now(s), "a@0");
    EXPECT_EQ(s.Queued(0).size(), 1u);
    EXPECT_EQ(lines.size(), 2u);
    engine::Log::SetSink({});

    // Unlike the refused calls above, a valid set drops the queued "b" along with the current "a".
    s.SetAnimation(0, "c", false);
    EXPECT_TRUE(s.Queued(0).empty());
    s.Update(3.0f);
    EXPECT_EQ(Now(s), "c@300");  // held on its last frame
    EXPECT_TRUE(s.GetCurrent(0)->IsComplete());
    EXPECT_FLOAT_EQ(s.GetCurrent(0)->AnimationTime(), 0.5f);

    // The empty animation lasts as long as its mix of 0.2 s, so two updates of 0.1 s leave the
    // track without an entry.
    auto empty = s.SetEmptyAnimation(0, 0.2f);
    empty->SetTrackTime(0.0f);
    EXPECT_EQ(Now(s), "<empty>@0");
    s.Update(0.1f);
    EXPECT_EQ(Now(s), "<empty>@10");
    s.Update(0.1f);
    EXPECT_EQ(Now(s), "-");  // the mix ran out

    s.SetAnimation(0, "a", true);
    s.SetAnimation(3, "b", true);
    s.ClearTracks();
    EXPECT_EQ(Now(s, 0), "-");
    EXPECT_EQ(Now(s, 3), "-");
}

// The scales of the state and the entry both apply: 0.5 s * 2.0 * 0.5 = 0.5 s of track time. A
// state scale of 0 stops time but keeps the entry.
TEST(AnimationStateTest, TimeScalesMultiply) {
    auto s = MakeState();
    auto e = s.SetAnimation(0, "b", true);
    s.SetTimeScale(0.0f);
    s.Update(1.0f);
    EXPECT_EQ(Now(s), "b@0");
    s.SetTimeScale(2.0f);
    e->SetTimeScale(0.5f);
    s.Update(0.5f);
    EXPECT_EQ(Now(s), "b@50");
}

// Mixes bad entries with good ones. The frames of "happy" are out of order, "blink" has no
// duration, and colours come with and without an alpha pair. An edit here can change the log count
// and the poses expected below.
const char* kPuppy = R"({
  "bones": [{"name": "root"}, {"name": "head", "x": 0, "y": 40}, {"name": ""}],
  "skins": ["default", "ball"],
  "setup": [
    {"part": "body", "bone": "root", "kind": "ellipse", "w": 80, "h": 50, "color": "#c08040"},
    {"part": "head", "bone": "head", "kind": "circle", "w": 40, "color": "#d9a066ff"},
    {"part": "ball", "kind": "circle", "x": 50, "w": 16, "color": "#ff0000", "skin": "ball"},
    {"part": "tail", "kind": "triangle"},
    {"kind": "rect"}
  ],
  "animations": [
    {"name": "happy", "duration": 1.0, "frames": [
      {"time": 0.5, "shapes": [{"part": "head", "bone": "head", "kind": "circle", "y": 5, "w": 40}]},
      {"time": 0.0, "shapes": [{"part": "head", "bone": "head", "kind": "circle", "y": 2, "w": 40}]}
    ]},
    {"name": "blink", "frames": [
      {"time": 0.0, "shapes": [{"part": "head", "kind": "rect", "w": 40, "h": 4, "color": "not-a-colour"}]},
      {"time": 0.2, "shapes": []}
    ]},
    {"duration": 3}
  ]
})";

// Returns the address of the first shape of that part in the current pose, or null when none is
// drawn. The tests look a part up again after each Apply instead of keeping the pointer.
const DrawnShape* Part(const ShapeSkeleton& s, const std::string& part) {
    for (const auto& shape : s.Pose())
        if (shape.part == part) return &shape;
    return nullptr;
}

TEST(ShapeSkeletonTest, PosesFollowFramesTracksSkinsAndBones) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    auto data = engine::ParseJson(kPuppy);
    ASSERT_TRUE(data);
    auto sk = ShapeSkeleton::FromJson(*data, "Skeletons/Puppy");
    engine::Log::SetSink({});
    ASSERT_NE(sk, nullptr);
    EXPECT_EQ(lines.size(), 5u);  // the nameless bone, shape and animation, the triangle, the bad colour

    ASSERT_EQ(sk->Animations().size(), 2u);
    EXPECT_EQ(sk->Animations()[0].name, "happy");
    EXPECT_FLOAT_EQ(*sk->AnimationDuration("blink"), 0.2f);  // from its last frame
    EXPECT_EQ(sk->Skin(), "default");

    // Setup pose: body and head, no ball on the default skin; the head sits on its bone.
    ASSERT_EQ(sk->Pose().size(), 2u);
    EXPECT_EQ(Part(*sk, "head")->y, 40);
    EXPECT_EQ(Part(*sk, "head")->rgba, 0xd9a066ffu);
    EXPECT_EQ(Part(*sk, "body")->rgba, 0xc08040ffu);

    sk->SetAnimation(0, "happy", true);
    // A frame holds until the next one starts, with no blending: at 0.25 s the frame of time 0
    // still puts the head at 40 + 2, and at 0.75 s the frame of 0.5 gives 40 + 5.
    sk->Update(0.25f);
    sk->Apply();
    EXPECT_EQ(Part(*sk, "head")->y, 42);
    sk->Update(0.5f);
    sk->Apply();
    EXPECT_EQ(Part(*sk, "head")->y, 45);

    // A higher track draws over a lower one.
    sk->SetAnimation(1, "blink", false);
    sk->Apply();
    EXPECT_EQ(Part(*sk, "head")->kind, "rect");
    EXPECT_EQ(Part(*sk, "head")->rgba, 0xffffffffu);  // the bad colour fell back to white
    // The head of track 0 shows again here. That track is at 1.05 s, wrapped to 0.05 s, and so
    // back on its first frame.
    sk->Update(0.3f);
    sk->Apply();
    EXPECT_EQ(Part(*sk, "head")->kind, "circle");  // blink's last frame has no head of its own

    // Bones move their shapes; the setup pose puts them back.
    sk->FindBone("head")->y = 100;
    sk->Apply();
    EXPECT_EQ(Part(*sk, "head")->y, 102);
    EXPECT_EQ(sk->FindBone("nope"), nullptr);

    EXPECT_TRUE(sk->SetSkin("ball"));
    EXPECT_FALSE(sk->SetSkin("spots"));
    EXPECT_EQ(sk->Skin(), "ball");
    sk->Apply();
    EXPECT_NE(Part(*sk, "ball"), nullptr) << "the skin shows at the next pose, on the same frames";
    // ClearTracks takes the animations away; SetToSetupPose then rebuilds the shapes and undoes
    // the bone's move to 100. The skin survives both, hence three shapes with the ball.
    sk->ClearTracks();
    sk->SetToSetupPose();
    EXPECT_EQ(sk->FindBone("head")->y, 40);
    EXPECT_EQ(sk->Pose().size(), 3u);
    EXPECT_EQ(Part(*sk, "ball")->x, 50);
    EXPECT_EQ(Part(*sk, "head")->y, 40);
}

TEST(ShapeSkeletonTest, ScaleFrameBoneMovesAndPoseVersions) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    auto data = engine::ParseJson(R"({
      "scale": 0.01,
      "bones": [{"name": "head", "x": 0, "y": 300}],
      "setup": [{"part": "head", "bone": "head", "kind": "circle", "w": 200},
                {"part": "hat", "bone": "head", "kind": "rect", "y": 100, "w": 0},
                {"part": "ground", "kind": "rect", "w": 500, "h": 20}],
      "animations": [
        {"name": "nod", "duration": 1, "frames": [
          {"time": 0, "bones": [{"name": "head", "y": -50}, {"x": 3}]},
          {"time": 0.5, "bones": [{"name": "head", "x": 20, "y": 10}],
           "shapes": [{"part": "hat", "bone": "head", "kind": "rect", "y": 100, "w": 80, "h": 40}]}]},
        {"name": "lean", "duration": 1, "frames": [{"time": 0, "bones": [{"name": "head", "x": -30}]}]}]
    })");
    auto sk = ShapeSkeleton::FromJson(*data, "scaled");
    auto bad = ShapeSkeleton::FromJson(*engine::ParseJson(R"({"scale": -2, "setup": [{"part": "a", "w": 4}]})"), "bad");
    engine::Log::SetSink({});
    ASSERT_NE(sk, nullptr);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(lines.size(), 2u);  // the nameless bone move, the negative scale
    EXPECT_FLOAT_EQ(Part(*bad, "a")->w, 4.0f) << "scale 1 in place of a bad one";

    // The scale of 0.01 applies to positions and sizes alike: 300 gives 3.0 and 200 gives 2.0. A
    // circle without "h" takes its height from "w", and a width of 0 is kept.
    EXPECT_FLOAT_EQ(sk->FindBone("head")->y, 3.0f);
    EXPECT_FLOAT_EQ(Part(*sk, "head")->w, 2.0f);
    EXPECT_FLOAT_EQ(Part(*sk, "head")->h, 2.0f);
    EXPECT_FLOAT_EQ(Part(*sk, "hat")->w, 0.0f);
    const auto setupVersion = sk->PoseVersion();
    sk->Apply();
    EXPECT_EQ(sk->PoseVersion(), setupVersion) << "the same pose again";

    sk->SetAnimation(0, "nod", true);
    sk->Apply();
    // The frame's move is scaled too and added to the bone: 3.0 - 0.5 = 2.5. The head follows
    // although the frame lists no shape for it.
    EXPECT_FLOAT_EQ(Part(*sk, "head")->y, 2.5f);
    EXPECT_FLOAT_EQ(Part(*sk, "ground")->y, 0.0f) << "only the bone's shapes move";
    const auto nodVersion = sk->PoseVersion();
    EXPECT_GT(nodVersion, setupVersion);
    sk->Update(0.25f);
    sk->Apply();
    EXPECT_EQ(sk->PoseVersion(), nodVersion) << "still the first frame";
    // At 0.5 s the second frame's move replaces the first one instead of adding to it: y is 3.0 +
    // 0.1. The hat sits 1.0 above the bone, so it lands at 4.1.
    sk->Update(0.25f);
    sk->Apply();
    EXPECT_GT(sk->PoseVersion(), nodVersion);
    EXPECT_FLOAT_EQ(Part(*sk, "head")->x, 0.2f);
    EXPECT_FLOAT_EQ(Part(*sk, "head")->y, 3.1f);
    EXPECT_FLOAT_EQ(Part(*sk, "hat")->y, 4.1f);
    EXPECT_FLOAT_EQ(Part(*sk, "hat")->w, 0.8f);

    // Moves of several tracks add up, on top of the bone's own position.
    sk->SetAnimation(1, "lean", true);
    sk->FindBone("head")->x = 1.0f;
    sk->Apply();
    EXPECT_FLOAT_EQ(Part(*sk, "head")->x, 1.0f + 0.2f - 0.3f);
    sk->ClearTracks();
    sk->SetToSetupPose();
    EXPECT_FLOAT_EQ(Part(*sk, "head")->x, 0.0f);
    EXPECT_FLOAT_EQ(Part(*sk, "head")->y, 3.0f);
}

// Data that is not an object, or a name that cannot be loaded, gives null. An object whose members
// have the wrong type still gives a skeleton, but an empty one.
TEST(ShapeSkeletonTest, UnusableDataGivesNoSkeleton) {
    EXPECT_EQ(ShapeSkeleton::FromJson(engine::Json::array(), "x"), nullptr);
    EXPECT_EQ(ShapeSkeleton::Load("Skeletons/NoSuchSkeleton"), nullptr);
    auto odd = ShapeSkeleton::FromJson(*engine::ParseJson(R"({"animations": {"a": 1}, "bones": 3})"), "odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(odd->Animations().empty());
    EXPECT_TRUE(odd->Pose().empty());
}

// Thirty frames of 1/60 s make 0.5 s. Frozen frames add nothing, a time scale of 0.5 adds 0.25,
// and unscaled time adds the full 0.5 again, for 1.25 in all.
TEST(SkeletonGraphicTest, AdvancesOncePerFrameUnlessFrozen) {
    auto fake = std::make_shared<FakeSkeletonAnimation>(std::vector<AnimationInfo>{{"idle", 2.0f}});
    auto* graphic = engine::Object::Create("Pet")->AddComponent<SkeletonGraphic>(fake);
    fake->SetAnimation(0, "idle", true);
    lmtest::RunFrames(30, 1.0f / 60);
    EXPECT_EQ(fake->updates, 30);
    EXPECT_EQ(fake->applies, 30);
    EXPECT_NEAR(fake->GetCurrent(0)->TrackTime(), 0.5f, 1e-4);
    graphic->SetFreeze(true);
    lmtest::RunFrames(30, 1.0f / 60);
    EXPECT_NEAR(fake->GetCurrent(0)->TrackTime(), 0.5f, 1e-4);
    graphic->SetFreeze(false);
    engine::Time::SetTimeScale(0.5f);
    lmtest::RunFrames(30, 1.0f / 60);
    EXPECT_NEAR(fake->GetCurrent(0)->TrackTime(), 0.75f, 1e-4);
    graphic->SetUnscaledTime(true);
    lmtest::RunFrames(30, 1.0f / 60);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(fake->GetCurrent(0)->TrackTime(), 1.25f, 1e-4);
    engine::App::Shutdown();
}

TEST(FakeSkeletonTest, RecordsCallsAndKeepsTheSameTiming) {
    FakeSkeletonAnimation fake({{"happy", 1.2f}, {"sad", 0.8f}}, {"default", "ball"}, {{"head", 0, 40, 0, 40}});
    fake.SetTimeScale(0);
    fake.SetAnimation(0, "happy", false);
    fake.AddAnimation(0, "sad", true, 1.2f);
    fake.SetTimeScale(1);
    // Both entries were set up while time stood still. This single update crosses the 1.2 s delay
    // and passes the remaining 0.1 s on to "sad".
    fake.Update(1.3f);
    EXPECT_EQ(fake.GetCurrent(0)->AnimationName(), "sad");
    EXPECT_NEAR(fake.GetCurrent(0)->TrackTime(), 0.1f, 1e-5);
    fake.FindBone("head")->x = 3;
    fake.SetEmptyAnimation(0, 0);
    fake.ClearTracks();
    fake.SetToSetupPose();
    EXPECT_EQ(fake.FindBone("head")->x, 0);
    EXPECT_FALSE(fake.SetSkin("spots"));
    // The list keeps the order of the calls and includes the refused SetSkin; Update, FindBone and
    // GetCurrent leave no entry.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{
                              "TimeScale 0", "SetAnimation 0 happy once", "AddAnimation 0 sad loop 1.2", "TimeScale 1",
                              "SetEmptyAnimation 0 0", "ClearTracks", "SetToSetupPose", "SetSkin spots"}));
}

}  // namespace
