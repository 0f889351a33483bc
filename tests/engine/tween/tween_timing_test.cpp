// When tweens read, write and start: built at once, played from the next
// frame, empty sequences, delays, scaled and real time, several writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/TestEnv.h"

using engine::Ease;
using engine::Tweens;

namespace {

// A value with a getter and a setter, counting the writes.
struct Value {
    float v = 0.0f;
    int writes = 0;
    engine::Tweener<float> To(float end, float d) {
        return Tweens::To<float>([this] { return v; },
                                 [this](float x) {
                                     v = x;
                                     ++writes;
                                 },
                                 end, d)
            .SetEase(Ease::Linear);
    }
};

// Builds a tween from inside its Update, in the middle of a frame.
struct Builder : engine::Component {
    Value* value = nullptr;
    bool built = false;
    void Update() override {
        if (built) return;
        built = true;
        value->To(1.0f, 1.0f);
    }
};

}  // namespace

TEST(TweenTiming, SequenceIsBuiltAtOnceAndPlaysFromTheNextFrame) {
    Value a, b;
    a.v = 5.0f;
    auto seq = Tweens::NewSequence();
    seq.Append(a.To(100.0f, 1.0f).From(20.0f));  // a From value applies when built
    seq.Append(b.To(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(a.v, 20.0f);
    EXPECT_EQ(a.writes, 1);
    EXPECT_EQ(b.writes, 0);

    lmtest::RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(a.v, 40.0f);  // the whole first frame counts
    EXPECT_EQ(b.writes, 0);       // not reached yet

    // The second tween reads its start when the sequence reaches it.
    b.v = 0.5f;
    lmtest::RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(a.v, 100.0f);
    EXPECT_FLOAT_EQ(b.v, 0.625f);
}

TEST(TweenTiming, TweenMadeInsideAFrameWaitsForTheNextOne) {
    Value value;
    auto* builder = engine::Object::Create("Builder")->AddComponent<Builder>();
    builder->value = &value;
    lmtest::RunFrames(1, 0.25f);
    ASSERT_TRUE(builder->built);
    EXPECT_EQ(value.writes, 0);
    lmtest::RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(value.v, 0.25f);

    // A tween started from a completion callback during the tween pass too.
    Value first, second;
    first.To(1.0f, 0.25f).OnComplete([&] { second.To(1.0f, 1.0f); });
    lmtest::RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(first.v, 1.0f);
    EXPECT_EQ(second.writes, 0);
    lmtest::RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(second.v, 0.25f);
}

TEST(TweenTiming, EmptySequenceCompletesOnItsFirstUpdateWithItsCallbacks) {
    std::vector<std::string> log;
    auto seq = Tweens::NewSequence()
                   .OnStart([&] { log.push_back("start"); })
                   .OnComplete([&] { log.push_back("complete"); });
    EXPECT_TRUE(seq.IsActive());
    EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
    EXPECT_TRUE(log.empty());

    lmtest::RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(seq.IsComplete());

    // Nested, an empty sequence takes no time and its parent goes on.
    Value v;
    auto outer = Tweens::NewSequence();
    outer.Append(Tweens::NewSequence().OnComplete([&] { log.push_back("inner"); })).Append(v.To(1.0f, 0.5f));
    lmtest::RunFrames(1, 0.25f);
    EXPECT_EQ(log.back(), "inner");
    EXPECT_FLOAT_EQ(v.v, 0.5f);
}

TEST(TweenTiming, DelayRunsOnceBeforeTheFirstLoopAndTheStartIsReadAfterIt) {
    Value value;
    int starts = 0;
    auto t = value.To(1.0f, 1.0f).SetDelay(0.5f).SetLoops(2).OnStart([&] { ++starts; });
    lmtest::RunFrames(1, 0.25f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(value.writes, 0);

    value.v = 0.5f;  // changed during the delay: the tween starts from here
    lmtest::RunFrames(2, 0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(value.v, 0.625f);  // 0.25 s into the first loop

    lmtest::RunFrames(4, 0.25f);  // 1.25 s played: the second loop follows without a delay
    EXPECT_FLOAT_EQ(value.v, 0.625f);
    EXPECT_EQ(starts, 1);
    lmtest::RunFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(value.v, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenTiming, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    Value scaled, real;
    scaled.To(1.0f, 1.0f);
    real.To(1.0f, 1.0f).SetUnscaledTime();

    engine::Time::SetTimeScale(0.0f);
    lmtest::RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(scaled.v, 0.0f);
    EXPECT_FLOAT_EQ(real.v, 0.25f);

    engine::Time::SetTimeScale(0.5f);
    lmtest::RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(scaled.v, 0.125f);
    EXPECT_FLOAT_EQ(real.v, 0.5f);
    engine::Time::SetTimeScale(1.0f);

    // Inside a sequence the sequence's clock counts.
    Value inner;
    Tweens::NewSequence().Append(inner.To(1.0f, 1.0f).SetUnscaledTime());
    engine::Time::SetTimeScale(0.0f);
    lmtest::RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(inner.v, 0.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST(TweenTiming, OfSeveralTweensWritingOneValueTheOneMadeLastWins) {
    Value value;
    value.To(10.0f, 1.0f);
    value.To(-10.0f, 1.0f);
    lmtest::RunFrames(1, 0.5f);
    // The second read its start after the first had written 5 this frame.
    EXPECT_FLOAT_EQ(value.v, -2.5f);
    lmtest::RunFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(value.v, -10.0f);

    // A sequence made later wins over an older tween, in every frame.
    Value other;
    auto old = other.To(100.0f, 2.0f);
    Tweens::NewSequence().AppendInterval(0.5f).Append(other.To(0.0f, 0.5f).From(50.0f, false));
    lmtest::RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(other.v, 12.5f);  // only the old tween writes yet
    lmtest::RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(other.v, 25.0f);  // both write; the sequence's value stays
    EXPECT_TRUE(old.IsActive());
}
