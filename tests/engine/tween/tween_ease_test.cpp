// Each ease at five points against the usual curves, and the defaults.
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "support/TestEnv.h"

using engine::Ease;

namespace {
// The name is used only in the failure message. at[i] is what the ease must give at kT[i] in the
// test below, so both arrays have to keep the same order.
struct EaseRow {
    Ease ease;
    const char* name;
    std::array<float, 5> at;  // at 0, 0.25, 0.5, 0.75, 1
};

// Reference values from the closed forms (Penner's curves, back overshoot
// 1.70158, and 1.70158 * 1.525 for in-out back).
const EaseRow kRows[] = {
    {Ease::Linear, "Linear", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InSine, "InSine", {0.0f, 0.076120f, 0.292893f, 0.617317f, 1.0f}},
    {Ease::OutSine, "OutSine", {0.0f, 0.382683f, 0.707107f, 0.923880f, 1.0f}},
    {Ease::InOutSine, "InOutSine", {0.0f, 0.146447f, 0.5f, 0.853553f, 1.0f}},
    {Ease::InQuad, "InQuad", {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutQuad, "OutQuad", {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutQuad, "InOutQuad", {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Ease::InCubic, "InCubic", {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {Ease::OutCubic, "OutCubic", {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {Ease::InOutCubic, "InOutCubic", {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {Ease::InQuart, "InQuart", {0.0f, 0.003906f, 0.0625f, 0.316406f, 1.0f}},
    {Ease::OutQuart, "OutQuart", {0.0f, 0.683594f, 0.9375f, 0.996094f, 1.0f}},
    {Ease::InOutQuart, "InOutQuart", {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {Ease::InQuint, "InQuint", {0.0f, 0.000977f, 0.03125f, 0.237305f, 1.0f}},
    {Ease::OutQuint, "OutQuint", {0.0f, 0.762695f, 0.96875f, 0.999023f, 1.0f}},
    {Ease::InOutQuint, "InOutQuint", {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InExpo, "InExpo", {0.0f, 0.005524f, 0.03125f, 0.176777f, 1.0f}},
    {Ease::OutExpo, "OutExpo", {0.0f, 0.823223f, 0.96875f, 0.994476f, 1.0f}},
    {Ease::InOutExpo, "InOutExpo", {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InCirc, "InCirc", {0.0f, 0.031754f, 0.133975f, 0.338562f, 1.0f}},
    {Ease::OutCirc, "OutCirc", {0.0f, 0.661438f, 0.866025f, 0.968246f, 1.0f}},
    {Ease::InOutCirc, "InOutCirc", {0.0f, 0.066987f, 0.5f, 0.933013f, 1.0f}},
    {Ease::InBack, "InBack", {0.0f, -0.064137f, -0.087698f, 0.182590f, 1.0f}},
    {Ease::OutBack, "OutBack", {0.0f, 0.817410f, 1.087697f, 1.064137f, 1.0f}},
    {Ease::InOutBack, "InOutBack", {0.0f, -0.099682f, 0.5f, 1.099682f, 1.0f}},
};
}  // namespace

// Only eases with a row in the table are checked, so a new ease needs its own row. The 2e-6
// tolerance covers the table's rounding to six decimals: back at 0.5 overshoots by 0.0876975,
// written as -0.087698 for InBack but 1.087697 for OutBack.
TEST(TweenEase, EveryEaseAtFivePoints) {
    constexpr float kT[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const auto& row : kRows)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(engine::EaseValue(row.ease, kT[i]), row.at[i], 2e-6f) << row.name << " at " << kT[i];
}

TEST(TweenEase, DefaultEaseIsOutQuadAndSequencesRunLinearly) {
    static_assert(engine::kDefaultEase == Ease::OutQuad);
    // The back rows above rest on this number: InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25,
    // about -0.087698.
    EXPECT_FLOAT_EQ(engine::kBackOvershoot, 1.70158f);

    float plain = 0.0f, inSeq = 0.0f;
    // No ease is set here, so a quarter of the way the default shows: 1 - 0.75 * 0.75 = 0.4375.
    engine::Tweens::To<float>([&] { return plain; }, [&](float v) { plain = v; }, 1.0f, 1.0f);
    // The inner tween is Linear so that only an ease of the sequence itself could bend the result.
    // A sequence with OutQuad as its default would give 0.4375 here, not 0.25.
    engine::Tweens::NewSequence().Append(
        engine::Tweens::To<float>([&] { return inSeq; }, [&](float v) { inSeq = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear));
    lmtest::RunFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(plain, 0.4375f);
    EXPECT_FLOAT_EQ(inSeq, 0.25f);
}

TEST(TweenEase, SequenceEaseShapesItsTimeline) {
    float v = 0.0f;
    // The SetEase inside Append belongs to the tween, the one after it to the sequence. At 0.5 s
    // InQuad moves the timeline to 0.5 * 0.5 = 0.25, where the linear tween gives 0.25; without
    // the sequence's ease it would be 0.5.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                    .SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    lmtest::RunFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
}
