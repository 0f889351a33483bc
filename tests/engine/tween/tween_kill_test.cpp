// Stopping tweens: kill with and without completion, complete with and
// without callbacks, by target and by id, from inside their own callbacks,
// and tweens whose target is destroyed (run under the sanitizers).
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "support/TestEnv.h"

using engine::Ease;
using engine::LoopType;
using engine::Object;
using engine::Tweens;

namespace {

using Log = std::vector<std::string>;

struct Value {
    float v = 0.0f;
    engine::Tweener<float> To(float end, float d) {
        return Tweens::To<float>([this] { return v; }, [this](float x) { v = x; }, end, d).SetEase(Ease::Linear);
    }
};

// A component whose value a tween writes through a raw pointer.
struct Holder : engine::Component {
    float value = 0.0f;
    engine::Tweener<float> To(float end, float d) {
        return Tweens::To<float>([this] { return value; }, [this](float x) { value = x; }, end, d)
            .SetEase(Ease::Linear)
            .SetTarget(this);
    }
};

}  // namespace

TEST(TweenKill, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    Log log;
    Value a, b;
    auto ta = a.To(1.0f, 1.0f).OnComplete([&] { log.push_back("a"); });
    auto tb = b.To(1.0f, 1.0f).OnComplete([&] { log.push_back("b"); });
    lmtest::RunFrames(1, 0.25f);
    ta.Kill();
    tb.Kill(true);
    EXPECT_FLOAT_EQ(a.v, 0.25f);
    EXPECT_FLOAT_EQ(b.v, 1.0f);
    EXPECT_EQ(log, (Log{"b"}));
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(ta.IsComplete());
    EXPECT_TRUE(tb.IsComplete());
    lmtest::RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(a.v, 0.25f);
    EXPECT_EQ(log, (Log{"b"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0u);

    // Every call on a stopped or empty handle is ignored.
    ta.Kill(true);
    ta.Complete();
    engine::Tween none;
    none.SetLoops(3).Complete();
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(log, (Log{"b"}));
}

TEST(TweenKill, CompleteRunsWhatIsLeftOfTheCallbacksOrNone) {
    auto build = [](Log& log, Value& a, Value& b) {
        auto seq = Tweens::NewSequence();
        seq.AppendCallback([&] { log.push_back("first"); })
            .Append(a.To(1.0f, 1.0f))
            .AppendCallback([&] { log.push_back("middle"); })
            .Append(b.To(1.0f, 1.0f).OnStart([&] { log.push_back("b start"); }))
            .AppendCallback([&] { log.push_back("last"); })
            .OnComplete([&] { log.push_back("complete"); });
        return seq;
    };
    Log with, without;
    Value a1, b1, a2, b2;
    auto s1 = build(with, a1, b1);
    auto s2 = build(without, a2, b2);
    lmtest::RunFrames(1, 0.5f);
    s1.Complete();
    s2.Complete(false);
    EXPECT_EQ(with, (Log{"first", "middle", "b start", "last", "complete"}));
    EXPECT_EQ(without, (Log{"first"}));
    for (float v : {a1.v, b1.v, a2.v, b2.v}) EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_TRUE(s1.IsComplete());
    EXPECT_TRUE(s2.IsComplete());

    // Completing before the first frame plays everything, delay skipped.
    Log early;
    Value c;
    c.To(5.0f, 2.0f).SetDelay(3.0f).OnStart([&] { early.push_back("start"); }).OnComplete([&] {
        early.push_back("complete");
    }).Complete();
    EXPECT_EQ(early, (Log{"start", "complete"}));
    EXPECT_FLOAT_EQ(c.v, 5.0f);
}

TEST(TweenKill, CompletingAnEndlessLoopEndsItsCurrentLoop) {
    Value scale;
    scale.v = 1.0f;
    int completes = 0;
    // A bounce: wait, grow, shrink back, forever.
    auto bounce = Tweens::NewSequence();
    bounce.AppendInterval(1.0f)
        .Append(scale.To(1.1f, 0.25f))
        .Append(scale.To(1.0f, 0.25f))
        .SetLoops(engine::kEndless)
        .OnComplete([&] { ++completes; });
    lmtest::RunFrames(13, 0.125f);  // 1.625 s: second loop, in the wait
    lmtest::RunFrames(8, 0.125f);   // 2.625 s: second loop, growing
    EXPECT_GT(scale.v, 1.0f);
    bounce.Kill(true);
    EXPECT_FLOAT_EQ(scale.v, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(bounce.IsActive());
}

TEST(TweenKill, ByTargetAndById) {
    auto* obj = Object::Create("Panel");
    auto* holder = obj->AddComponent<Holder>();
    Value a, b, c;
    auto onObject = a.To(1.0f, 1.0f).SetTarget(obj);
    auto onComponent = holder->To(1.0f, 1.0f);
    auto byId = b.To(1.0f, 1.0f).SetId("fade");
    auto other = c.To(1.0f, 1.0f).SetId("other");
    // A sequence is keyed by its own target, not by those of its tweens.
    Value d;
    auto seq = Tweens::NewSequence().Append(d.To(1.0f, 1.0f).SetTarget(obj));

    lmtest::RunFrames(1, 0.5f);
    EXPECT_EQ(Tweens::Kill(obj), 1);
    EXPECT_FALSE(onObject.IsActive());
    EXPECT_TRUE(onComponent.IsActive());
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(Tweens::Kill(holder, true), 1);
    EXPECT_FLOAT_EQ(holder->value, 1.0f);
    EXPECT_EQ(Tweens::Kill("fade", true), 1);
    EXPECT_FLOAT_EQ(b.v, 1.0f);
    EXPECT_EQ(Tweens::Kill("nothing"), 0);
    EXPECT_TRUE(other.IsActive());
    EXPECT_FLOAT_EQ(a.v, 0.5f);

    Tweens::KillAll();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(c.v, 0.5f);
}

TEST(TweenKill, FromInsideItsOwnCallbacks) {
    // Killed by one of its callbacks: nothing after it runs.
    Log log;
    Value a;
    engine::Sequence seq = Tweens::NewSequence();
    seq.AppendCallback([&] { log.push_back("one"); })
        .AppendCallback([&] { seq.Kill(); })
        .AppendCallback([&] { log.push_back("never"); })
        .Append(a.To(1.0f, 1.0f))
        .OnComplete([&] { log.push_back("complete"); });
    lmtest::RunFrames(2, 0.25f);
    EXPECT_EQ(log, (Log{"one"}));
    EXPECT_FLOAT_EQ(a.v, 0.0f);
    EXPECT_FALSE(seq.IsActive());

    // Completed by one of its callbacks: the rest runs once, in order.
    Log log2;
    Value b;
    engine::Sequence seq2 = Tweens::NewSequence();
    seq2.AppendCallback([&] {
            log2.push_back("one");
            seq2.Complete();
        })
        .Append(b.To(1.0f, 1.0f))
        .AppendCallback([&] { log2.push_back("two"); })
        .OnComplete([&] { log2.push_back("complete"); });
    lmtest::RunFrames(1, 0.25f);
    EXPECT_EQ(log2, (Log{"one", "two", "complete"}));
    EXPECT_FLOAT_EQ(b.v, 1.0f);

    // A tween killing itself from OnComplete, and a throwing callback.
    Value c;
    engine::Tweener<float> self;
    self = c.To(1.0f, 0.25f).OnComplete([&] {
        self.Kill();
        throw std::runtime_error("boom");
    });
    lmtest::RunFrames(1, 0.25f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FLOAT_EQ(c.v, 1.0f);
}

TEST(TweenKill, DestroyedTargetStopsItsTweensWithoutWriting) {
    auto* obj = Object::Create("Coin");
    auto* holder = obj->AddComponent<Holder>();
    int completes = 0;
    auto t = holder->To(1.0f, 1.0f).OnComplete([&] { ++completes; });
    lmtest::RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(holder->value, 0.25f);

    Object::Destroy(obj);  // freed at the end of this frame
    lmtest::RunFrames(1, 0.25f);
    EXPECT_TRUE(t.IsActive());  // noticed at its next update
    lmtest::RunFrames(4, 0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(TweenKill, DestroyedTargetInsideASequenceIsSkippedAndTheSequenceGoesOn) {
    auto* gone = Object::Create("Gone")->AddComponent<Holder>();
    auto* kept = Object::Create("Kept")->AddComponent<Holder>();
    Log log;
    auto seq = Tweens::NewSequence();
    seq.Append(kept->To(1.0f, 0.5f))
        .AppendCallback([&] {
            log.push_back("destroy");
            Object::DestroyImmediate(&gone->GetObject());
        })
        .Append(gone->To(1.0f, 0.5f).OnComplete([&] { log.push_back("gone complete"); }))
        .Join(kept->To(2.0f, 0.5f))
        .OnComplete([&] { log.push_back("complete"); });
    lmtest::RunFrames(3, 0.25f);  // the destroyed component is freed at the next frame's end
    lmtest::RunFrames(2, 0.25f);
    EXPECT_EQ(log, (Log{"destroy", "complete"}));
    EXPECT_FLOAT_EQ(kept->value, 2.0f);
    EXPECT_FALSE(seq.IsActive());

    // A sequence keyed by a destroyed object stops, without its callbacks.
    auto* owner = Object::Create("Owner");
    int calls = 0;
    auto owned = Tweens::NewSequence().AppendInterval(0.5f).AppendCallback([&] { ++calls; }).SetTarget(owner);
    Object::Destroy(owner);
    lmtest::RunFrames(4, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(owned.IsActive());
}

TEST(TweenKill, DurationAndIsActive) {
    Value a;
    auto t = a.To(1.0f, 0.5f).SetLoops(3, LoopType::Yoyo).SetDelay(2.0f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.5f);  // without the delay
    EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
    auto endless = a.To(1.0f, 0.5f).SetLoops(engine::kEndless);
    EXPECT_TRUE(std::isinf(endless.Duration()));

    Value b;
    auto inner = b.To(1.0f, 1.0f);
    auto seq = Tweens::NewSequence().Append(inner).AppendInterval(0.5f).SetLoops(2);
    EXPECT_FLOAT_EQ(seq.Duration(), 3.0f);
    EXPECT_TRUE(inner.IsActive());
    inner.Kill();  // a tween inside a sequence belongs to it
    EXPECT_TRUE(inner.IsActive());
    lmtest::RunFrames(12, 0.25f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(inner.IsActive());
    EXPECT_TRUE(inner.IsComplete());
    EXPECT_FLOAT_EQ(seq.Duration(), 3.0f);  // an ended sequence keeps its length

    // Killed before it played, after a tween in it was made longer: handles
    // to both answer as before once the sequence has let its tweens go.
    Value e;
    auto kept = e.To(1.0f, 0.5f);
    auto killed = Tweens::NewSequence().Append(kept);
    kept.SetLoops(3);
    EXPECT_FLOAT_EQ(killed.Duration(), 1.5f);
    killed.Kill();
    lmtest::RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(killed.Duration(), 1.5f);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_FALSE(kept.IsComplete());
    EXPECT_FLOAT_EQ(kept.Duration(), 1.5f);
    kept.Kill(true);  // stopped: ignored
    EXPECT_FLOAT_EQ(e.v, 0.0f);

    // A handle to a tween that outlives the sequence it was in.
    Value c;
    engine::Tween orphan = c.To(1.0f, 0.25f);
    Tweens::NewSequence().Append(orphan);
    lmtest::RunFrames(2, 0.25f);
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_TRUE(orphan.IsComplete());
    orphan.Kill(true);
    EXPECT_FLOAT_EQ(c.v, 1.0f);
}
