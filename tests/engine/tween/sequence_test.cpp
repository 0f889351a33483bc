// Sequence composition and loops: where appended, joined and inserted items
// land, callback order, nesting, every loop kind, long frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/TestEnv.h"

using engine::Ease;
using engine::LoopType;
using engine::Tweens;

namespace {

// The tween's functions hold a pointer to this struct, so a Value must stay in place and outlive
// the tweens made from it.
struct Value {
    float v = 0.0f;
    engine::Tweener<float> To(float end, float d) {
        // The tween gets a function to read its start rather than the value itself, which lets a
        // sequence item start from whatever v holds when its turn comes.
        return Tweens::To<float>([this] { return v; }, [this](float x) { v = x; }, end, d).SetEase(Ease::Linear);
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(Sequence, AppendJoinInsertAndIntervalPlaceItemsOnTheTimeline) {
    Value a, b, c, d;
    auto seq = Tweens::NewSequence();
    seq.Append(a.To(1.0f, 1.0f))                  // 0 .. 1
        .Join(b.To(1.0f, 0.5f).SetDelay(0.25f))   // with a, 0.25 later: 0.25 .. 0.75
        .AppendInterval(0.5f)                     // 1 .. 1.5
        .Append(c.To(1.0f, 1.0f))                 // 1.5 .. 2.5
        .Insert(0.5f, d.To(1.0f, 0.5f));          // 0.5 .. 1
    // Appended items and the interval add up to 1 + 0.5 + 1. The joined and inserted items end
    // inside that span and do not lengthen it.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    struct Row {
        float a, b, c, d;
    };
    // The state after each frame of 0.25 s. At 0.5 s, for example, b is 0.25 s into its 0.5 s and
    // stands at 0.5, while d is only about to start.
    const Row expected[] = {
        {0.25f, 0.0f, 0.0f, 0.0f},   // 0.25
        {0.5f, 0.5f, 0.0f, 0.0f},    // 0.5
        {0.75f, 1.0f, 0.0f, 0.5f},   // 0.75
        {1.0f, 1.0f, 0.0f, 1.0f},    // 1.0
        {1.0f, 1.0f, 0.0f, 1.0f},    // 1.25 (interval)
        {1.0f, 1.0f, 0.0f, 1.0f},    // 1.5
        {1.0f, 1.0f, 0.25f, 1.0f},   // 1.75
        {1.0f, 1.0f, 0.5f, 1.0f},    // 2.0
        {1.0f, 1.0f, 0.75f, 1.0f},   // 2.25
        {1.0f, 1.0f, 1.0f, 1.0f},    // 2.5
    };
    for (const auto& row : expected) {
        lmtest::RunFrames(1, 0.25f);
        SCOPED_TRACE(engine::Time::frameCount());
        EXPECT_FLOAT_EQ(a.v, row.a);
        EXPECT_FLOAT_EQ(b.v, row.b);
        EXPECT_FLOAT_EQ(c.v, row.c);
        EXPECT_FLOAT_EQ(d.v, row.d);
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, CallbacksRunInTimelineOrderWhateverTheFrameLength) {
    // The callbacks keep references to the caller's log and values, so these must live until the
    // sequence has ended.
    auto build = [](Log& log, Value& a, Value& b) {
        auto seq = Tweens::NewSequence();
        seq.OnStart([&] { log.push_back("seq start"); })
            .OnComplete([&] { log.push_back("seq complete"); })
            .InsertCallback(0.0f, [&] { log.push_back("at 0"); })
            .Append(a.To(1.0f, 0.5f)
                        .OnStart([&] { log.push_back("a start"); })
                        .OnComplete([&] { log.push_back("a complete"); }))
            .AppendCallback([&] {
                log.push_back("after a");
                b.v = 7.0f;  // what the next tween starts from
            })
            .Append(b.To(1.0f, 0.5f).OnStart([&] {
                // The logged number is the proof: b must read its start after the callback has set
                // it to 7, even if both fall into the same frame.
                log.push_back("b start from " + std::to_string(static_cast<int>(b.v)));
            }))
            .AppendCallback([&] { log.push_back("end"); })
            .InsertCallback(0.25f, [&] { log.push_back("at 0.25"); });
        return seq;
    };
    // At equal times the order of adding decides: "at 0" comes before the start of a, and "after
    // a" before the start of b. The callback at 0.25 was added last but still runs at its time.
    const Log expected = {"seq start", "at 0",          "a start", "at 0.25", "a complete", "after a",
                          "b start from 7", "end", "seq complete"};

    Log small;
    Value a1, b1;
    build(small, a1, b1);
    // Eight frames of 0.125 s make up the sequence's one second, so every event falls exactly on
    // the end of a frame.
    lmtest::RunFrames(1, 0.125f);
    lmtest::RunFrames(7, 0.125f);
    EXPECT_EQ(small, expected);

    Log single;
    Value a3, b3;
    build(single, a3, b3);
    lmtest::RunFrames(1, 5.0f);  // one long frame over everything
    EXPECT_EQ(single, expected);
    EXPECT_FLOAT_EQ(b3.v, 1.0f);
}

TEST(Sequence, NestedSequencesPlayInsideTheirParentOnEachLoop) {
    Log log;
    Value a, b;
    auto inner = Tweens::NewSequence();
    inner.Append(a.To(1.0f, 0.5f))
        .AppendCallback([&] { log.push_back("inner callback"); })
        .OnStart([&] { log.push_back("inner start"); })
        .OnComplete([&] { log.push_back("inner complete"); });
    auto outer = Tweens::NewSequence();
    // The inner sequence and b both start at 0.25 in each loop. The longer b ends at 1.25, which
    // is the length of one loop and half of the full duration.
    outer.AppendInterval(0.25f).Append(inner).Join(b.To(2.0f, 1.0f)).SetLoops(2, LoopType::Restart);
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    EXPECT_FLOAT_EQ(outer.Duration(false), 1.25f);

    lmtest::RunFrames(2, 0.25f);  // 0.5: inner at 0.25
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_FLOAT_EQ(b.v, 0.5f);
    lmtest::RunFrames(3, 0.25f);  // 1.25: first loop over, the next one starts from the start values
    EXPECT_EQ(log, (Log{"inner start", "inner callback", "inner complete"}));
    // The end of a loop already counts as the start of the next one, so the values are back at 0
    // here and not at their ends.
    EXPECT_FLOAT_EQ(a.v, 0.0f);
    EXPECT_FLOAT_EQ(b.v, 0.0f);

    lmtest::RunFrames(2, 0.25f);  // 1.75: second loop, inner at 0.25 again
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_FLOAT_EQ(b.v, 0.5f);
    lmtest::RunFrames(3, 0.25f);
    // The start callback of the inner sequence runs once in all, while its own callback and its
    // completion come again with every loop of the parent.
    EXPECT_EQ(log, (Log{"inner start", "inner callback", "inner complete", "inner callback", "inner complete"}));
    EXPECT_FALSE(outer.IsActive());
    // The nested handle ends together with its parent, not at the end of its own timeline.
    EXPECT_FALSE(inner.IsActive());
}

TEST(Sequence, LoopKindsOfAValueTween) {
    struct Case {
        LoopType type;
        int loops;
        float at1_25;  // value 1.25 s in (1 s loops, 0 to 1, linear)
        float atEnd;
    };
    // At 1.25 s each tween is a quarter into its second loop: restart gives 0.25, yoyo runs back
    // to 0.75, and incremental adds to the finished loop for 1.25. A yoyo ends at 0 after an even
    // number of loops and at 1 after an odd one.
    const Case cases[] = {
        {LoopType::Restart, 3, 0.25f, 1.0f},
        {LoopType::Yoyo, 2, 0.75f, 0.0f},
        {LoopType::Yoyo, 3, 0.75f, 1.0f},
        {LoopType::Incremental, 3, 1.25f, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        Value v;
        int completes = 0;
        auto t = v.To(1.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
        lmtest::RunFrames(5, 0.25f);
        EXPECT_FLOAT_EQ(v.v, c.at1_25);
        // Together with the five frames before, this runs 1.25 s past the end. The end value must
        // hold and the completion must not be reported again.
        lmtest::RunFrames(4 * c.loops, 0.25f);
        EXPECT_FLOAT_EQ(v.v, c.atEnd);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }

    Value endless;
    // With no last loop the duration is infinite. After ten full loops the eleventh runs forwards
    // again, so 10.25 s gives 0.25.
    auto t = endless.To(1.0f, 1.0f).SetLoops(engine::kEndless, LoopType::Yoyo);
    EXPECT_TRUE(std::isinf(t.Duration()));
    lmtest::RunFrames(41, 0.25f);  // 10.25 s: an even loop, 0.25 in
    EXPECT_FLOAT_EQ(endless.v, 0.25f);
    EXPECT_TRUE(t.IsActive());
}

TEST(Sequence, LoopKindsOfASequence) {
    // Restart: each loop starts from the start values again.
    {
        Log log;
        Value v;
        Tweens::NewSequence()
            .AppendCallback([&] { log.push_back("begin"); })
            .Append(v.To(1.0f, 1.0f))
            .AppendCallback([&] { log.push_back("end"); })
            .SetLoops(2, LoopType::Restart);
        // At 1.25 s the first loop has closed with "end" and the second has opened with "begin",
        // both in the right order.
        lmtest::RunFrames(5, 0.25f);
        EXPECT_FLOAT_EQ(v.v, 0.25f);
        EXPECT_EQ(log, (Log{"begin", "end", "begin"}));
        lmtest::RunFrames(3, 0.25f);
        EXPECT_EQ(log, (Log{"begin", "end", "begin", "end"}));
    }
    // Yoyo: the second loop plays the timeline backwards, callbacks included.
    {
        Log log;
        Value a, b;
        // One pass lasts 2 s. At 3.5 s the second pass is 1.5 s into its way back, at 0.5 on the
        // timeline: b is back at its start, a is half undone, and "middle" at 1 s has been crossed
        // a second time.
        Tweens::NewSequence()
            .Append(a.To(1.0f, 1.0f))
            .AppendCallback([&] { log.push_back("middle"); })
            .Append(b.To(1.0f, 1.0f))
            .SetLoops(2, LoopType::Yoyo);
        lmtest::RunFrames(10, 0.25f);  // 2.5: b back at 0.5, a untouched at 1
        EXPECT_FLOAT_EQ(a.v, 1.0f);
        EXPECT_FLOAT_EQ(b.v, 0.5f);
        EXPECT_EQ(log, (Log{"middle"}));
        lmtest::RunFrames(4, 0.25f);  // 3.5
        EXPECT_FLOAT_EQ(a.v, 0.5f);
        EXPECT_FLOAT_EQ(b.v, 0.0f);
        EXPECT_EQ(log, (Log{"middle", "middle"}));
        lmtest::RunFrames(2, 0.25f);
        EXPECT_FLOAT_EQ(a.v, 0.0f);
    }
    // Endless: a 1 s wait and a 0.5 s tween, forever.
    {
        int loops = 0;
        Value v;
        auto seq = Tweens::NewSequence();
        seq.AppendInterval(1.0f).Append(v.To(1.0f, 0.5f)).AppendCallback([&] { ++loops; }).SetLoops(engine::kEndless);
        // One loop takes 1.5 s, so the fourth ends at 6 s, and the callback that closes it has run
        // four times.
        lmtest::RunFrames(25, 0.25f);  // 6.25 s: four loops done, 0.25 into the fifth
        EXPECT_EQ(loops, 4);
        EXPECT_TRUE(seq.IsActive());
    }
}

TEST(Sequence, LongFrameCrossesSeveralLoopEnds) {
    Log log;
    Value v;
    auto seq = Tweens::NewSequence();
    seq.AppendCallback([&] { log.push_back("begin"); })
        .Append(v.To(1.0f, 0.5f))
        .AppendCallback([&] { log.push_back("end"); })
        .SetLoops(5, LoopType::Restart)
        .OnComplete([&] { log.push_back("complete"); });
    // One loop lasts 0.5 s, so the frame crosses the ends at 0.5, 1 and 1.5 s. Every callback on
    // the way must run, in order, and 0.3 s of 0.5 s leaves the value at 0.6.
    lmtest::RunFrames(1, 1.8f);  // three loop ends, then 0.3 s into the fourth loop
    EXPECT_EQ(log, (Log{"begin", "end", "begin", "end", "begin", "end", "begin"}));
    EXPECT_NEAR(v.v, 0.6f, 1e-5f);

    lmtest::RunFrames(1, 10.0f);  // past the end of all loops
    // Seven entries were there before. The rest of the fourth loop adds "end", the fifth adds
    // "begin" and "end", and the sequence adds "complete".
    EXPECT_EQ(log.size(), 11u);
    EXPECT_EQ(log.back(), "complete");
    EXPECT_FLOAT_EQ(v.v, 1.0f);

    // Incremental value tween over a long frame lands on its later loop.
    Value inc;
    inc.To(2.0f, 1.0f).SetLoops(4, LoopType::Incremental);
    // Two finished loops add 2 each, and half of the third adds 1, which gives 5.
    lmtest::RunFrames(1, 2.5f);
    EXPECT_FLOAT_EQ(inc.v, 5.0f);
}

TEST(Sequence, BuildMistakesAreRefusedAndLogged) {
    std::vector<std::string> errors;
    // The sink collects warnings and errors alone, so the size of the list counts the refused
    // calls.
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning) errors.emplace_back(line);
    });
    Value a, b;
    auto playing = a.To(1.0f, 1.0f);
    lmtest::RunFrames(1, 0.25f);
    auto seq = Tweens::NewSequence();
    seq.Append(playing);  // already playing: stays on its own
    seq.Append(seq);      // itself
    auto inner = Tweens::NewSequence();
    inner.Append(b.To(1.0f, 1.0f));
    seq.Append(inner);
    inner.Append(seq);  // would hold its own parent
    // One message for each refused call: the playing tween, the sequence in itself, and the circle
    // through inner. Appending inner to seq is valid and logs nothing.
    EXPECT_EQ(errors.size(), 3u);
    // Only inner with its one second has been added. The refused items must not have changed the
    // length.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);

    // This frame starts the sequence, which closes it to further items. It also brings a, which
    // plays on its own, to 0.5 s, and b inside the sequence to 0.25 s.
    lmtest::RunFrames(1, 0.25f);
    seq.AppendInterval(1.0f);  // already started
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_FLOAT_EQ(b.v, 0.25f);
    // The sink refers to the local error list, so it must be taken out before the test returns.
    engine::Log::SetSink({});
}
